// Picking items through the real input road: scripted fingers at the items' screen positions,
// the selector's ray cast, the touch package's selection and taps.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "base/core/Layers.h"
#include "base/extensions/LayerMaskExtensions.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/touch/FingerBacking.h"
#include "tests/game/items/ItemTestWorld.h"

namespace {

using itemtest::Placed;
using Style = AItem::OutlineStyle;
using Merge = GameplayVars::Merge;

// Drives picking, merging and outlines in a running scene. Each case loads items, projects their
// world positions to screen points, sends scripted finger events there, steps the engine and reads
// the items' state. The tap cases use Load's default mode and most drag cases pass DragNDrop;
// there DragTo leaves the finger down and Lift ends the same gesture. Item pointers belong to the
// loaded scene, so they are looked up after each Load.
class TapMode : public itemtest::ItemWorld {};
class DragMode : public itemtest::ItemWorld {
 protected:
  /// Puts a finger down on the item and moves it over `to` (a world point on the ground), a step
  /// at a time so that the dragged item follows; the finger stays down.
  void DragTo(const AItem& item, glm::vec3 to) { DragTo(item, ScreenOf(to)); }
  /// The same, to a screen point.
  void DragTo(const AItem& item, glm::vec2 goal) {
    // Read once, before the finger goes down: the item moves with the finger, so a later reading
    // would bend the path.
    const glm::vec2 from = ScreenOf(item);
    Input().FingerDown(kFinger, from);
    engine.Step(2);
    for (int i = 1; i <= 10; ++i) {
      // Ten equal moves, one a frame: a goal 200 pixels away is reached in steps of 20, and i = 10
      // lands on it.
      Input().FingerMove(kFinger, from + (goal - from) * (static_cast<float>(i) / 10.0f));
      engine.Step(1);
    }
    // The finger rests a few frames so that the item and its drag-over candidate catch up before a
    // test reads them.
    engine.Step(5);
  }
  // Takes a world point, which is projected to the screen as the place where the finger leaves.
  void Lift(glm::vec3 at) {
    Input().FingerUp(kFinger, ScreenOf(at));
    engine.Step(1);
  }
  // Down, moves and up must carry the same id to count as one finger.
  static constexpr std::int64_t kFinger = 7;
};

TEST_F(TapMode, TappingAThenAMergeableBMergesThemWithAAsFirstInput) {
  // Two finished items of one kind: the first input is its own result and the second goes.
  Load({{"A", "items/spire.json", {-1.5f, 0.5f, 0.5f}}, {"B", "items/spire.json", {1.5f, 0.5f, 0.5f}}});
  AItem* a = Find("A");
  AItem* b = Find("B");
  ASSERT_TRUE(a && b);
  TapOn(*a);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_EQ(a->CurrentOutlineStyle(), Style::Selected) << "the selection shows after the finger lifts";
  // A Ref reads as false once its item is destroyed; the raw pointer b would dangle after the
  // merge.
  engine::Ref<AItem> second = b;
  TapOn(*b);
  EXPECT_TRUE(a->IsMerging());
  EXPECT_TRUE(b->IsMerging());
  engine.StepSeconds(0.4);
  EXPECT_FALSE(second) << "the second input is destroyed";
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0], a) << "the item tapped first ran the merge and is its own result";
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(TapMode, TappingASelectedItemDeselectsItAndRaisesNothing) {
  Load({{"A", "items/ball.json", {0.0f, 0.5f, 0.0f}}});
  AItem* a = Find("A");
  int taps = 0;
  struct Counter {
    int* n;
    void On(ItemTapEvent&) { ++*n; }
  } counter{&taps};
  engine::Subscription heard = Tovik::Base::CentralBus::Subscribe<ItemTapEvent>({&counter, &Counter::On}, 0);
  TapOn(*a);
  TapOn(*a);
  heard.Cancel();
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(a->CurrentOutlineStyle(), Style::Standard);
  // The first tap selects and raises one event; the second only deselects, so the count stays at
  // 1.
  EXPECT_EQ(taps, 1);
}

TEST_F(TapMode, AThirdTapDuringTheApproachPairsNothingWithTheMergingItems) {
  Load({{"A", "items/ball.json", {-1.5f, 0.5f, 0.5f}},
        {"B", "items/ball.json", {1.5f, 0.5f, 0.5f}},
        {"C", "items/ball.json", {0.0f, 0.5f, 2.5f}}});
  // Made after Load, so it hears only what the taps cause.
  itemtest::EventLog events;
  AItem* c = Find("C");
  TapOn(*Find("A"));
  TapOn(*Find("B"));
  // Each TapOn steps three frames, so this one ends at most six frames, or 0.1 s at 60 frames per
  // second, after B was touched.
  TapOn(*c);  // well within the 0.24 s approach
  EXPECT_FALSE(c->IsMerging());
  EXPECT_TRUE(c->IsSelected()) << "C waits for a partner of its own";
  engine.StepSeconds(0.5);
  EXPECT_EQ(events.mergeTimes.size(), 1u);
  EXPECT_TRUE(engine.Log().Texts(engine::LogLevel::Warning).empty());
  ASSERT_EQ(Items().size(), 2u) << "C and the block made of A and B";
  EXPECT_EQ(Items()[0], c);
}

TEST_F(TapMode, APressHeldPastTheDragDelayLiftsTheItemButItsDropMergesNothing) {
  Load({{"A", "items/ball.json", {-1.5f, 0.5f, 0.5f}}, {"B", "items/ball.json", {1.5f, 0.5f, 0.5f}}});
  AItem* a = Find("A");
  AItem* b = Find("B");
  Input().FingerDown(4, ScreenOf(*a));
  engine.StepSeconds(0.3);
  EXPECT_TRUE(a->IsDragged());
  EXPECT_NEAR(a->GetTransform().Position().y, AItem::kDragHeight, 0.05f);
  // Released over B, a partner of the same kind, so the missing merge comes from the mode and not
  // from the lack of a match.
  Input().FingerUp(4, ScreenOf(*b));
  engine.Step(1);
  EXPECT_FALSE(a->IsDragged());
  EXPECT_FALSE(a->IsSelected()) << "a long press is no tap";
  EXPECT_FALSE(a->IsMerging());
}

TEST_F(DragMode, TheDraggedItemHoversAtTwoPointFourOnTheRayThroughTheFinger) {
  Load({{"A", "items/ball.json", {-1.5f, 0.5f, 0.5f}}}, Merge::DragNDrop);
  AItem* a = Find("A");
  const glm::vec3 ground{0.8f, 0.0f, 1.6f};
  DragTo(*a, ground);
  EXPECT_TRUE(a->IsDragged());
  EXPECT_EQ(a->CurrentOutlineStyle(), Style::Selected);
  const glm::vec3 p = a->GetTransform().Position();
  EXPECT_NEAR(p.y, AItem::kDragHeight, 0.05f);
  // Compared on the screen, not in the world: the item hangs well above the ground point, but both
  // lie on the same camera ray and so project to the same pixel, give or take two.
  EXPECT_LT(glm::distance(ScreenOf(p), ScreenOf(ground)), 2.0f) << "the item covers the ground under the finger";
}

TEST_F(DragMode, TheCandidateShowsWhetherItCanMergeAndTheDropDecides) {
  struct Case {
    const char* name;
    const char* candidate;
    Style shown;
    bool merges;
  };
  const Case cases[] = {
      {"same kind", "items/ball.json", Style::CanMerge, true},
      {"another kind", "items/ring.json", Style::CannotMerge, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded anew for each case, since a merge in the case before has used up its items.
    Load({{"A", "items/ball.json", {-1.5f, 0.5f, 0.5f}}, {"B", c.candidate, {1.5f, 0.5f, 0.5f}}},
         Merge::DragNDrop);
    // Lives for one pass of the loop, so its counts start from nothing in each case.
    itemtest::EventLog events;
    AItem* a = Find("A");
    AItem* b = Find("B");
    const glm::vec3 over = b->GetTransform().Position();
    DragTo(*a, {over.x, 0.0f, over.z});
    EXPECT_EQ(a->DragOver(), b);
    EXPECT_EQ(b->CurrentOutlineStyle(), c.shown);
    Lift(over);
    EXPECT_EQ(a->IsMerging(), c.merges);
    EXPECT_EQ(b->CurrentOutlineStyle(), Style::Standard);
    EXPECT_EQ(a->CurrentOutlineStyle(), Style::Standard);
    if (!c.merges) {
      // Lift steps a single frame, so this speed is that of the push at release and not of a long
      // fall.
      EXPECT_LT(a->Body()->Velocity().y, -5.5f) << "the dropped item falls with the push";
    }
    engine.StepSeconds(0.6);
    EXPECT_EQ(events.mergeTimes.size(), c.merges ? 1u : 0u);
    EXPECT_EQ(Items().size(), c.merges ? 1u : 2u);
    // The message is streamed only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  }
}

TEST_F(DragMode, ADropWithNoCandidateMergesNothingAndTheItemFalls) {
  Load({{"A", "items/ball.json", {-1.5f, 0.5f, 0.5f}}, {"B", "items/ball.json", {1.5f, 0.5f, 0.5f}}},
       Merge::DragNDrop);
  AItem* a = Find("A");
  // A spot of bare floor, away from B, so that no candidate lies under the finger.
  DragTo(*a, {0.0f, 0.0f, -2.0f});
  EXPECT_EQ(a->DragOver(), nullptr);
  Lift({0.0f, 0.0f, -2.0f});
  EXPECT_FALSE(a->IsMerging());
  EXPECT_LT(a->Body()->Velocity().y, -5.5f);
  engine.StepSeconds(1.0);
  EXPECT_LT(a->GetTransform().Position().y, 0.5f) << "back on the floor";
  EXPECT_EQ(Find("B")->CurrentOutlineStyle(), Style::Standard);
}

// A composite shows little of itself where its parts are missing; its invisible backing box gives
// the finger something to take there, but an item seen through the box is what lies under the
// dragged item, as it is what a finger there would pick.
TEST_F(DragMode, TheProbeLooksThroughACompositesBackingBoxToTheItemBehindIt) {
  const std::vector<Placed> items = {{"A", "items/ball.json", {-2.5f, 0.5f, -1.0f}},
                                     {"Snowman", "items/snowman.json", {0.0f, 0.2f, 0.0f}},
                                     {"Behind", "items/ball.json", {0.0f, 0.5f, 1.3f}}};
  Load(items, Merge::DragNDrop);
  // Screen points whose ray meets the backing box first: one that goes on to the ball behind, one
  // that meets nothing else.
  const engine::LayerMask itemMask{Tovik::Base::LayerMaskExtensions::Mask(Tovik::Base::Layers::Item)};
  auto& physics = engine.GetWorld().Service<engine::PhysicsWorld>();
  std::optional<glm::vec2> through, alone;
  const glm::vec2 centre = ScreenOf(*Find("Snowman"));
  // Tries a grid of points 4 pixels apart around the snowman, at most 81 rows of 41 rays. The
  // outer loop stops once both points are known; the row in hand is finished first, and the checks
  // below keep the first find.
  for (int y = -160; y <= 160 && !(through && alone); y += 4) {
    for (int x = -80; x <= 80; x += 4) {
      const glm::vec2 p = centre + glm::vec2(static_cast<float>(x), static_cast<float>(y));
      const auto hits = physics.RayCastAll(engine::Camera::Main()->ScreenPointToRay(p), 50.0f, itemMask);
      // A ray that meets a visible part or a ball first says nothing about looking through the
      // box, so it is passed over.
      if (hits.empty() || !engine::FingerBacking::Backs(*hits[0].collider)) continue;
      if (hits.size() == 1 && !alone) alone = p;
      // The hits are read from near to far: the box at 0, then the ball's body at 1 with nothing
      // in between.
      if (hits.size() >= 2 && hits[1].body == Find("Behind")->Body() && !through) through = p;
    }
  }
  // Must stop the test here, as the case table below dereferences both optionals.
  ASSERT_TRUE(through && alone) << "the scene shows the box in front of the ball, and the box alone";

  struct Case {
    const char* name;
    glm::vec2 at;
    const char* over;
    Style shown;
  };
  const Case cases[] = {
      {"through the box to the ball behind", *through, "Behind", Style::CanMerge},
      {"the box with nothing behind stands for the composite", *alone, "Snowman", Style::CannotMerge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The points found above still hold after this load, because the camera and the items are
    // placed as before.
    Load(items, Merge::DragNDrop);
    AItem* a = Find("A");
    DragTo(*a, c.at);
    ASSERT_NE(a->DragOver(), nullptr);
    EXPECT_EQ(a->DragOver()->Owner().Name(), c.over);
    EXPECT_EQ(a->DragOver()->CurrentOutlineStyle(), c.shown);
    // The dragged item hangs on the ray through the finger, so its own position projects back to
    // about where the finger already is.
    Lift(a->GetTransform().Position());
    engine.StepSeconds(0.6);
  }
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(DragMode, ATapChangesNothing) {
  Load({{"A", "items/ball.json", {-1.5f, 0.5f, 0.5f}}}, Merge::DragNDrop);
  AItem* a = Find("A");
  TapOn(*a);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_FALSE(a->IsDragged());
  EXPECT_EQ(a->CurrentOutlineStyle(), Style::Standard);
}

TEST_F(TapMode, CompositesAndItemsWithACompositeResultDrawTheFancyOutline) {
  Load({{"Ball", "items/ball.json", {-1.5f, 0.5f, 0.5f}},
        {"Wheel", "items/parts/wheel.json", {1.5f, 0.2f, 0.5f}},
        {"Bicycle", "items/bicycle.json", {0.0f, 0.2f, -1.5f}}});
  // The colours are compared with the loaded tuning asset and not with literals, so retuning them
  // does not break the test.
  const ItemVars& vars = Vars().item;
  EXPECT_EQ(Find("Ball")->OutlineColor(), vars.outlineStd);
  // The wheel is no composite itself; it takes the fancy colour from its result, the bicycle.
  EXPECT_EQ(Find("Wheel")->OutlineColor(), vars.outlineFancy);
  EXPECT_EQ(Find("Bicycle")->OutlineColor(), vars.outlineFancy);
}

}  // namespace
