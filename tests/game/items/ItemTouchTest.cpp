// Touch that never drops a tap, through the real input road: scripted fingers, the selector's ray
// casts (and its near-miss rays), the touch package's taps and the items' handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Screen.h"
#include "engine/physics/RigidBody.h"
#include "game/items/ItemComplex.h"
#include "tests/game/items/ItemTestWorld.h"

namespace {

using itemtest::Placed;
using Style = AItem::OutlineStyle;
using Merge = GameplayVars::Merge;

// Plays whole touch gestures, from taps of different lengths to long drags, and checks which item
// they pick, where it hangs and what is told on the bus. Tests aim from projected positions, or
// from footprints found by ray casts, then step frames and read the items and a PickLog.
// DragThrough leaves its finger down, so the caller must lift it with the same id. Tapping a
// selected item deselects it, which several tests use to clear the selection between checks.
class ItemTouch : public itemtest::ItemWorld {
 protected:
  // Set before a scene is loaded, so that the pixel offsets in the tests are always measured on a
  // screen of one size.
  ItemTouch() { engine::Screen::SetSize(540, 960); }

  /// A finger held down at `from`, moved to each point in turn (a few frames each) and kept down;
  /// returns the item's screen offset from the finger after each point.
  std::vector<float> DragThrough(glm::vec2 from, const std::vector<glm::vec2>& points, const AItem& item) {
    Input().FingerDown(kFinger, from);
    // Held still first, long enough for a press in tap mode to turn into a drag; moving sooner
    // would not test the long press.
    engine.StepSeconds(0.3);
    std::vector<float> offsets;
    for (glm::vec2 p : points) {
      for (int i = 1; i <= 6; ++i) {
        // Runs from the last point to p in sixths, reaching p at i = 6.
        Input().FingerMove(kFinger, glm::mix(from, p, static_cast<float>(i) / 6.0f));
        engine.Step(1);
      }
      // Still frames before measuring, so the offset shows where the item comes to rest and not
      // how far it trails a moving finger.
      engine.Step(4);
      offsets.push_back(glm::distance(ScreenOf(item), p));
      // The parameter is a copy, reused as the start of the next stretch.
      from = p;
    }
    return offsets;
  }
  static constexpr std::int64_t kFinger = 9;
};

TEST_F(ItemTouch, TapsOfEveryLengthWithinTheTapTimeSelectInTapMode) {
  struct Case {
    const char* name;
    int holdFrames;  // at 60 frames per second
  };
  // Frames over 60 give the time: 3 is 0.05 s, 7 is about 0.12 s and 12 is 0.2 s.
  const Case cases[] = {{"0.05 s", 3}, {"0.12 s", 7}, {"0.2 s", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({{"A", "items/ball.json", {0.0f, 0.5f, 0.5f}}});
    itemtest::PickLog picks;
    AItem* a = Find("A");
    const float restingHeight = a->GetTransform().Position().y;
    Input().Tap(ScreenOf(*a), c.holdFrames);
    // Steps through the hold and three frames more for the tap to be heard, 10 for the 7-frame
    // case. The height is checked on every frame, because a brief lift could be over by the end.
    for (int i = 0; i < c.holdFrames + 3; ++i) {
      engine.Step(1);
      EXPECT_LT(a->GetTransform().Position().y, restingHeight + 0.05f) << "a tap in the making lifts nothing";
    }
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(a->IsDragged());
    EXPECT_EQ(a->CurrentOutlineStyle(), Style::Selected);
    EXPECT_EQ(picks.log, std::vector<std::string>{"pick A"});
  }
}

TEST_F(ItemTouch, ATapJustOffASmallItemSelectsItAndAFarOneDoesNot) {
  Load({{"Small", "items/ball.json", {0.0f, 0.2f, 0.5f}, 0.3f}});
  AItem* small = Find("Small");
  // Casts a ray for each pixel of a 121 by 121 square, so the edges below are those a finger would
  // meet, not those of a bounding box.
  const std::vector<glm::vec2> shows = Footprint(*small, ScreenOf(*small));
  ASSERT_FALSE(shows.empty());
  float right = shows.front().x;
  for (glm::vec2 p : shows) right = std::max(right, p.x);
  float left = right;
  for (glm::vec2 p : shows) left = std::min(left, p.x);
  ASSERT_LT(right - left, 45.0f) << "a small item, a few millimetres across";

  struct Case {
    const char* name;
    float pixelsOff;
    bool selects;
  };
  // Turns a distance on the glass into pixels; the far case is meant in millimetres, while the
  // near one is given in pixels.
  const float millimetre = engine::Screen::PixelsPerMillimetre();
  const Case cases[] = {{"10 px off", 10.0f, true}, {"12 mm off", 12.0f * millimetre, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Measured from the item's rightmost pixel and not from its centre, so the offset is the true
    // gap at the edge.
    const glm::vec2 at{right + c.pixelsOff, ScreenOf(*small).y};
    // Without this the near case could pass by a direct hit and prove nothing about the near-miss
    // rays.
    ASSERT_EQ(ItemAt(at), nullptr) << "the finger's own ray misses the item";
    Input().Tap(at, 2);
    engine.Step(4);
    EXPECT_EQ(small->IsSelected(), c.selects);
    // Clears the selection, or the next case would start with the item already selected.
    if (small->IsSelected()) TapOn(*small);
  }
}

TEST_F(ItemTouch, ATapOnEachPartOfAHalfBuiltCompositeSelectsIt) {
  Load({{"Frame", "items/parts/frame.json", {-1.5f, 0.1f, 0.0f}},
        {"Seat", "items/parts/seat.json", {1.5f, 0.1f, 0.0f}}});
  // Merged by a direct call, since this test is about tapping the result and not about how the
  // merge was started.
  ASSERT_TRUE(Find("Frame")->StartMerge(*Find("Seat")));
  engine.StepSeconds(2.5);
  ASSERT_EQ(Items().size(), 1u);
  auto* bike = dynamic_cast<ItemComplex*>(Items()[0]);
  ASSERT_NE(bike, nullptr);
  ASSERT_FALSE(bike->IsComplete());
  int shown = 0;
  for (const ItemComplex::ChildItem& slot : bike->Children()) {
    engine::SceneObject* part = slot.child.Get();
    // Slots that are still unfilled may have no child or an inactive one; only parts that show are
    // tapped.
    if (!part || !part->ActiveSelf()) continue;
    ++shown;
    SCOPED_TRACE(part->Name());
    Input().Tap(ScreenOf(part->GetTransform().Position()), 8);
    // The 8 frames of the hold and 3 more for the tap to be heard.
    engine.Step(11);
    EXPECT_TRUE(bike->IsSelected());
    EXPECT_FALSE(bike->IsDragged());
    // Deselects the bicycle, so that the next part's tap selects it afresh instead of switching it
    // off.
    TapOn(*bike);
    EXPECT_FALSE(bike->IsSelected());
  }
  EXPECT_EQ(shown, 2) << "the frame and the seat";
}

// An empty composite's invisible box gives it a body; a tap on an item seen behind or beside it
// still picks that item, and a tap on the composite's ghost picks the composite.
TEST_F(ItemTouch, ATapOnAnItemSeenThroughACompositesBoxPicksThatItem) {
  struct Case {
    const char* name;
    const char* composite;
    const char* item;
    glm::vec3 itemAt;
  };
  const Case cases[] = {
      {"a ball behind a snowman", "items/snowman.json", "items/ball.json", {0.0f, 0.1f, 0.9f}},
      {"a bolt behind a bicycle", "items/bicycle.json", "items/parts/bolt.json", {0.3f, 0.1f, 0.55f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({{"Composite", c.composite, {0.0f, 0.1f, 0.0f}}, {"Item", c.item, c.itemAt}});
    AItem* composite = Find("Composite");
    AItem* item = Find("Item");
    ASSERT_TRUE(composite && item);
    // Sets the scene up as meant: the nearest hit is the composite, so picking the item takes a
    // look beyond the first collider.
    ASSERT_EQ(ItemAt(ScreenOf(*item)), composite) << "the composite's box is the nearest collider there";
    TapOn(*item);
    EXPECT_TRUE(item->IsSelected());
    EXPECT_FALSE(composite->IsSelected());
    // With the item still selected, the tap on the composite would count as the second of a pair.
    TapOn(*item);
    ASSERT_FALSE(item->IsSelected());
    Input().Tap(ScreenOf(composite->GetTransform().Position() + glm::vec3(0.0f, 0.3f, 0.0f)), 1);
    engine.Step(3);
    EXPECT_TRUE(composite->IsSelected()) << "a tap on the ghost";
    EXPECT_FALSE(item->IsSelected());
  }
}

TEST_F(ItemTouch, TheDraggedItemStaysUnderTheFingerOnTheScreen) {
  struct Case {
    const char* name;
    Merge mode;
  };
  const Case cases[] = {{"drag mode", Merge::DragNDrop}, {"a long press in tap mode", Merge::Tap}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({{"A", "items/ball.json", {0.0f, 0.5f, 0.5f}}}, c.mode);
    AItem* a = Find("A");
    const glm::vec2 start = ScreenOf(*a);
    // Up to the top of the screen, where the old ground-plane hover was worst, and to the sides.
    const std::vector<glm::vec2> path = {start + glm::vec2(0, 250), start + glm::vec2(-180, 380),
                                         start + glm::vec2(160, 120), start + glm::vec2(0, -200)};
    // One offset for each point of the path, in the same order.
    const std::vector<float> offsets = DragThrough(start, path, *a);
    EXPECT_TRUE(a->IsDragged());
    EXPECT_NEAR(a->GetTransform().Position().y, AItem::kDragHeight, 0.05f);
    for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_LT(offsets[i], 3.0f) << "point " << i;
    // Ends the gesture before the next case loads its scene and puts the same finger down again.
    Input().FingerUp(kFinger, path.back());
    engine.Step(2);
  }
}

TEST_F(ItemTouch, PickingAndDroppingAreToldOnTheBus) {
  Load({{"A", "items/ball.json", {-1.5f, 0.5f, 0.5f}}, {"B", "items/ring.json", {1.5f, 0.3f, 0.5f}}},
       Merge::DragNDrop);
  // Made after Load, so the log starts with the first drag.
  itemtest::PickLog picks;
  AItem* a = Find("A");
  AItem* b = Find("B");
  // Dropped over nothing, then over an item it does not match.
  DragThrough(ScreenOf(*a), {ScreenOf({0.0f, 0.0f, -2.0f})}, *a);
  Input().FingerUp(kFinger, ScreenOf({0.0f, 0.0f, -2.0f}));
  // Time for A to fall back to the floor before its position is read for the second drag.
  engine.StepSeconds(1.0);
  const glm::vec3 over = b->GetTransform().Position();
  DragThrough(ScreenOf(*a), {ScreenOf(over)}, *a);
  ASSERT_EQ(a->DragOver(), b);
  Input().FingerUp(kFinger, ScreenOf(over));
  engine.Step(2);
  // The first drag gives a pick and a drop. The second adds the wrong pair, which is told before
  // the drop, so a listener hears of the mismatch first.
  EXPECT_EQ(picks.log, (std::vector<std::string>{"pick A", "drop A", "pick A", "wrong A B", "drop A"}));
  EXPECT_TRUE(b->IsWobbling()) << "the item at rest shows the wrong pair";
}

TEST_F(ItemTouch, AWrongSecondTapWobblesBothAndSelectsTheNewItem) {
  Load({{"A", "items/ball.json", {-1.5f, 0.5f, 0.5f}}, {"B", "items/ring.json", {1.5f, 0.3f, 0.5f}}});
  itemtest::PickLog picks;
  AItem* a = Find("A");
  AItem* b = Find("B");
  // Taken before the taps, as the reference for both the swing and the settling.
  const glm::quat restA = a->GetTransform().Rotation();
  TapOn(*a);
  TapOn(*b);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_EQ(a->CurrentOutlineStyle(), Style::Standard);
  EXPECT_EQ(b->CurrentOutlineStyle(), Style::Selected);
  EXPECT_TRUE(a->IsWobbling());
  EXPECT_TRUE(b->IsWobbling());
  // Rotation times the inverse of the resting one is the turn made since then, and its angle must
  // pass 2 degrees while the wobble runs.
  EXPECT_GT(glm::angle(a->GetTransform().Rotation() * glm::inverse(restA)), glm::radians(2.0f))
      << "it swings";
  EXPECT_EQ(picks.log, (std::vector<std::string>{"pick A", "pick B", "wrong A B"}));
  engine.StepSeconds(0.5);
  EXPECT_FALSE(a->IsWobbling());
  EXPECT_LT(glm::angle(a->GetTransform().Rotation() * glm::inverse(restA)), glm::radians(2.0f))
      << "and settles";
  // The body must be back under physics once the wobble is over.
  EXPECT_FALSE(a->Body()->IsKinematic());
  EXPECT_FALSE(a->IsMerging());
  EXPECT_TRUE(b->IsSelected()) << "still waiting for a partner";
}

TEST_F(ItemTouch, AFinishedItemCanNeitherBePickedNorMerged) {
  Load({{"A", "items/spire.json", {-1.5f, 0.5f, 0.5f}},
        {"B", "items/spire.json", {1.5f, 0.5f, 0.5f}},
        {"C", "items/spire.json", {0.0f, 0.5f, 2.0f}}});
  itemtest::EventLog events;
  AItem* a = Find("A");
  AItem* c = Find("C");
  // Spires have no result, so A is its own result: it outlives the merge and becomes the finished
  // item.
  ASSERT_TRUE(a->StartMerge(*Find("B")));
  engine.StepSeconds(0.8);
  ASSERT_TRUE(a->IsFinished());
  EXPECT_TRUE(a->IsOnDisplay());
  EXPECT_FALSE(a->IsInPlay());

  TapOn(*a);
  EXPECT_FALSE(a->IsSelected()) << "a tap on the item on display";
  TapOn(*c);
  // C is selected and of A's kind, so this tap would merge them if A were still in play.
  TapOn(*a);
  EXPECT_TRUE(c->IsSelected());
  EXPECT_FALSE(c->IsMerging()) << "a spare item of its kind does not pair with it";
  // The refusal holds for a direct call too, not only for touch.
  EXPECT_FALSE(c->StartMerge(*a));
  Input().FingerDown(kFinger, ScreenOf(*a));
  engine.StepSeconds(0.4);
  EXPECT_FALSE(a->IsDragged());
  Input().FingerUp(kFinger, ScreenOf(*a));
  engine.StepSeconds(1.0);
  // Only the first merge completed anything; A on display and the spare C are what is left.
  EXPECT_EQ(events.completeTimes.size(), 1u);
  EXPECT_EQ(Items().size(), 2u);
}

}  // namespace
