// The merge sequence: approach, result, toss or display, events, effect, blink and the inputs'
// end. Merges are started with StartMerge, as a tap or a drop does.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/blink/BlinkFxMaterial.h"
#include "game/items/DisplayPlaces.h"
#include "tests/game/items/ItemTestWorld.h"

namespace {

using itemtest::Placed;

class MergeSequence : public itemtest::ItemWorld {
 protected:
  /// Loads A and B, starts their merge and returns the game time it started at.
  float StartMerge(const char* a, const char* b, glm::vec3 pa = {-1.0f, 0.5f, 1.0f},
                   glm::vec3 pb = {2.0f, 0.5f, 0.0f}) {
    Load({{"A", a, pa}, {"B", b, pb}});
    first = Find("A");
    second = Find("B");
    // Read before the merge starts, so an event time minus this value is the full delay since the
    // call.
    const float start = engine::Time::GameTime();
    // EXPECT, since the ASSERT macros return without a value and do not compile in a function
    // returning float.
    EXPECT_TRUE(first->StartMerge(*second));
    return start;
  }
  /// The item that is neither input, or null.
  AItem* NewItem() {
    // A destroyed input's Ref gives null, which equals no live item, so the search still works
    // after the inputs are gone.
    for (AItem* item : Items()) {
      if (item != first.Get() && item != second.Get()) return item;
    }
    return nullptr;
  }
  // Refs, as the merge destroys items while the test still holds them; a Ref then tests as false
  // where a raw pointer would dangle.
  engine::Ref<AItem> first;
  engine::Ref<AItem> second;
};

TEST_F(MergeSequence, ExactlyOneEventIsRaisedPerMerge) {
  struct Case {
    const char* name;
    const char* a;
    const char* b;
    // True when the merge ends in a finished item, which is reported by the complete event in
    // place of the merge event.
    bool final;
  };
  const Case cases[] = {
      {"into an intermediate plain item", "items/ball.json", "items/ball.json", false},
      {"two finished items of one kind", "items/spire.json", "items/spire.json", true},
      {"two parts into an incomplete composite", "items/parts/frame.json", "items/parts/seat.json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new log for each case, so the counts start at zero.
    itemtest::EventLog events;
    const float start = StartMerge(c.a, c.b);
    // 0.2 s is still inside the 0.24 s approach.
    engine.StepSeconds(0.2);
    EXPECT_TRUE(events.mergeTimes.empty() && events.completeTimes.empty()) << "nothing during the approach";
    // 2.2 s in all, well past the latest event, which is due at 0.24 + 0.8 = 1.04 s; a second,
    // unwanted event would have time to show up too.
    engine.StepSeconds(2.0);
    EXPECT_EQ(events.mergeTimes.size(), c.final ? 0u : 1u);
    EXPECT_EQ(events.completeTimes.size(), c.final ? 1u : 0u);
    if (!c.final) {
      EXPECT_NEAR(events.mergeTimes[0] - start, 0.24f, 0.04f);
    } else {
      EXPECT_NEAR(events.completeTimes[0] - start, 0.24f + 0.8f, 0.05f);
    }
    EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  }
}

TEST_F(MergeSequence, BothInputsMeetAtTheMergePointAtHeightOnePointFour) {
  StartMerge("items/ball.json", "items/ball.json", {-1.0f, 0.5f, 1.0f}, {2.0f, 0.5f, 0.0f});
  // Both positions are read before the first step, while the items still stand where they were
  // loaded.
  const glm::vec3 p1 = first->GetTransform().Position();
  const glm::vec3 p2 = second->GetTransform().Position();
  // For these inputs x = (-1 + 2) / 2 = 0.5 and z = (1 + 0) / 2 = 0.5. The height is fixed at 1.4
  // and is not the mean of the inputs' heights.
  const glm::vec3 mergePos{(p1.x + p2.x) / 2, 1.4f, (p1.z + p2.z) / 2};
  EXPECT_TRUE(first->Body()->IsKinematic());
  EXPECT_TRUE(second->Body()->IsKinematic());
  engine.StepSeconds(0.12);
  // In-cubic: slow at first, an eighth of the way at half time.
  const float halfWay = glm::length(first->GetTransform().Position() - p1) / glm::length(mergePos - p1);
  // Half of 0.24 s gives 0.5 cubed = 0.125 of the way. The limit of 0.3 leaves room for frame
  // rounding and still fails a linear approach, which would be at 0.5.
  EXPECT_LT(halfWay, 0.3f);
  engine.StepSeconds(0.1);
  // 0.22 s in: the result must not exist yet. The next step takes the clock to 0.27 s, just past
  // the end of the approach.
  EXPECT_FALSE(NewItem());
  engine.StepSeconds(0.05);
  AItem* result = NewItem();
  ASSERT_TRUE(result);
  // The result starts one metre above the merge point and hops towards the level centre.
  const glm::vec3 v = result->Body()->Velocity();
  // With the merge point at (0.5, 1.4, 0.5) this expects -0.2 along x and, below, (-0.5 - 0.5) *
  // 0.4 = -0.4 along z.
  EXPECT_NEAR(v.x, (0.0f - mergePos.x) * 0.4f, 0.05f);
  EXPECT_NEAR(v.z, (-0.5f - mergePos.z) * 0.4f, 0.05f);
  EXPECT_GT(v.y, 2.5f);
  EXPECT_LT(v.y, 3.4f);
  // 1.4 plus one metre is 2.4, and the item is still rising.
  EXPECT_GT(result->GetTransform().Position().y, 2.4f);
  EXPECT_NEAR(result->GetTransform().Position().x, mergePos.x, 0.1f);
  EXPECT_GT(glm::length(result->Body()->AngularVelocity()), 1.0f);
  engine.Step(1);
  EXPECT_FALSE(first) << "the inputs are destroyed";
  EXPECT_FALSE(second);
}

TEST_F(MergeSequence, ACompletedCompositeIsShownAtTheDisplaySpotAndReportedLater) {
  Load({{"Body", "items/parts/snowBody.json", {-1.5f, 0.5f, 1.0f}},
        {"Head", "items/parts/snowHead.json", {1.5f, 0.5f, 1.0f}},
        {"Hat", "items/parts/hat.json", {0.0f, 0.5f, -1.5f}}});
  itemtest::EventLog events;
  AItem* hat = Find("Hat");
  ASSERT_TRUE(Find("Body")->StartMerge(*Find("Head")));
  engine.StepSeconds(0.3);
  ASSERT_EQ(events.mergeTimes.size(), 1u) << "an incomplete composite is tossed like any result";
  ASSERT_EQ(Items().size(), 2u);
  // The hat is the only loaded item left and comes first in the list, so the new composite is at
  // index 1.
  AItem* partial = Items()[1];
  ASSERT_FALSE(partial->IsComplete());
  // The hat starts this merge and the composite is the partner, so completion is tested with the
  // loose part as the caller.
  ASSERT_TRUE(hat->StartMerge(*partial));
  engine.StepSeconds(0.3);
  ASSERT_EQ(Items().size(), 1u);
  AItem* snowman = Items()[0];
  EXPECT_TRUE(snowman->IsComplete());
  // Kinematic means it is carried to the display; a tossed result would be moved by physics.
  EXPECT_TRUE(snowman->Body()->IsKinematic());
  // Taken about 0.06 s after the snowman appeared, so the report is expected some 0.74 s later;
  // the tolerance of 0.1 below covers that gap.
  const float made = engine::Time::GameTime();
  engine.StepSeconds(0.45);
  const glm::vec3 shown = snowman->GetTransform().Position();
  EXPECT_NEAR(shown.x, 0.0f, 0.01f);
  EXPECT_NEAR(shown.y, 2.5f, 0.01f);
  EXPECT_NEAR(shown.z, -1.85f, 0.01f);
  // The snowman is already in place, about 0.5 s after it was made, but the 0.8 s wait is not
  // over.
  EXPECT_TRUE(events.completeTimes.empty());
  engine.StepSeconds(0.5);
  ASSERT_EQ(events.completeTimes.size(), 1u);
  EXPECT_NEAR(events.completeTimes[0] - made, 0.8f, 0.1f);
  EXPECT_EQ(events.completed[0].Get(), snowman);
  EXPECT_EQ(events.mergeTimes.size(), 1u) << "the finishing merge raises no MergeEvent";
}

TEST_F(MergeSequence, TwoFinishedItemsOfOneKindLeaveTheFirstOnDisplay) {
  itemtest::EventLog events;
  StartMerge("items/spire.json", "items/spire.json");
  engine.StepSeconds(0.3);
  // Two finished items make no new one: the item that started the merge stays and its partner is
  // destroyed.
  ASSERT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(first->Body()->IsKinematic());
  // 0.8 s after the start, so the move to the display spot is over and only the turning remains.
  engine.StepSeconds(0.5);
  const glm::vec3 shown = first->GetTransform().Position();
  EXPECT_NEAR(shown.x, 0.0f, 0.01f);
  EXPECT_NEAR(shown.y, 2.5f, 0.01f);
  EXPECT_NEAR(shown.z, -1.85f, 0.01f);
  const glm::quat before = first->GetTransform().Rotation();
  engine.StepSeconds(0.5);
  // The angle of the relative rotation between the two readings. One turn takes 4.4 s, so half a
  // second gives about 40.9 degrees, far enough below 180 for the angle to be unambiguous.
  const float turned = glm::degrees(glm::angle(glm::inverse(before) * first->GetTransform().Rotation()));
  EXPECT_NEAR(turned, 360.0f / 4.4f * 0.5f, 3.0f) << "a steady turn about the vertical axis";
  ASSERT_EQ(events.completed.size(), 1u);
  EXPECT_EQ(events.completed[0].Get(), first.Get());
}

TEST_F(MergeSequence, TheResultFlashesAndTheMergeEffectPlaysWhereItAppears) {
  StartMerge("items/ball.json", "items/ball.json");
  // Just after the result appears at about 0.24 s, while the flash is still on; 0.3 s later it
  // must have ended.
  engine.StepSeconds(0.27);
  AItem* result = NewItem();
  ASSERT_TRUE(result);
  auto* blink = result->Owner().GetComponent<BlinkFxMaterial>();
  ASSERT_TRUE(blink);
  EXPECT_TRUE(blink->Active());
  auto* renderer = result->Owner().GetComponent<engine::MeshRenderer>();
  // The flash works by swapping the renderer's shared material, so the swap back is checked at the
  // end as well.
  EXPECT_EQ(renderer->SharedMaterial(), blink->material);
  auto effects = engine.GetWorld().FindComponents<engine::ParticleSystem>();
  ASSERT_EQ(effects.size(), 1u);
  // The effect hangs under the items' parent and not under the result, so it does not travel with
  // the tossed item.
  EXPECT_EQ(effects[0]->Owner().Parent(), engine.GetWorld().FindObject("Items"));
  engine.StepSeconds(0.3);
  EXPECT_FALSE(blink->Active());
  EXPECT_NE(renderer->SharedMaterial(), blink->material);
}

TEST_F(MergeSequence, AnItemAlreadyMergingRefusesASecondMerge) {
  Load({{"A", "items/ball.json", {-1.5f, 0.5f, 1.0f}},
        {"B", "items/ball.json", {1.5f, 0.5f, 1.0f}},
        {"C", "items/ball.json", {0.0f, 0.5f, -1.5f}}});
  itemtest::EventLog events;
  AItem* a = Find("A");
  AItem* c = Find("C");
  ASSERT_TRUE(a->StartMerge(*Find("B")));
  // Three refusals: the partner is busy, the caller is busy, and an item is paired with itself.
  EXPECT_FALSE(c->StartMerge(*a));
  EXPECT_FALSE(a->StartMerge(*c));
  EXPECT_FALSE(c->StartMerge(*c));
  EXPECT_TRUE(engine.Log().Contains(engine::LogLevel::Warning, "AItem::StartMerge(): "));
  engine.StepSeconds(0.5);
  // The refused calls must neither disturb the running merge nor leave C marked as merging.
  EXPECT_EQ(events.mergeTimes.size(), 1u);
  EXPECT_FALSE(c->IsMerging());
}

TEST_F(MergeSequence, AnInputDestroyedDuringTheApproachLetsTheOtherComeBackIntoPlay) {
  struct Case {
    const char* name;
    bool firstGoes;
  };
  const Case cases[] = {{"the first input goes", true}, {"the second input goes", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    itemtest::EventLog events;
    StartMerge("items/ball.json", "items/ball.json");
    // Early enough that the approach is still running when one input goes.
    engine.StepSeconds(0.1);
    engine::Ref<AItem> survivor = c.firstGoes ? second : first;
    (c.firstGoes ? first : second)->Owner().Destroy();
    // 0.5 s in all, past the moment the result would have been made.
    engine.StepSeconds(0.4);
    ASSERT_TRUE(survivor);
    EXPECT_FALSE(survivor->IsMerging());
    EXPECT_TRUE(survivor->IsInPlay());
    EXPECT_FALSE(survivor->IsSelected());
    // StartMerge made the body kinematic, and it must be dynamic again or the item would hang in
    // the air.
    EXPECT_FALSE(survivor->Body()->IsKinematic());
    EXPECT_TRUE(events.mergeTimes.empty() && events.completeTimes.empty());
    EXPECT_EQ(NewItem(), nullptr) << "nothing is made";
    engine.StepSeconds(1.5);
    EXPECT_LT(survivor->GetTransform().Position().y, 0.8f) << "it falls back to the floor";
    EXPECT_EQ(ItemAt(ScreenOf(*survivor)), survivor.Get()) << "its colliders are back";
    // A real tap shows that input reaches the item again, beyond its state flags being right.
    TapOn(*survivor);
    EXPECT_TRUE(survivor->IsSelected());
    EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  }
}

TEST_F(MergeSequence, TheFinishedItemOnDisplayMakesRoomForTheNextOne) {
  Load({{"A", "items/spire.json", {-1.5f, 0.5f, 1.0f}},
        {"B", "items/spire.json", {1.5f, 0.5f, 1.0f}},
        {"C", "items/spire.json", {-1.5f, 0.5f, -1.0f}},
        {"D", "items/spire.json", {1.5f, 0.5f, -1.0f}}});
  AItem* a = Find("A");
  AItem* c = Find("C");
  ASSERT_TRUE(a->StartMerge(*Find("B")));
  // A has been on its way to the display since about 0.24 s, but its report is due only at 1.04 s.
  engine.StepSeconds(0.5);
  // The second finished item comes before the level has had word of the first.
  ASSERT_TRUE(c->StartMerge(*Find("D")));
  engine.StepSeconds(1.0);
  // Orders count from 0 as items finish, and A's order also picks its shelf place once C takes the
  // display spot.
  EXPECT_EQ(a->DisplayOrder(), 0);
  EXPECT_EQ(c->DisplayOrder(), 1);
  EXPECT_FALSE(a->IsOnDisplay());
  EXPECT_TRUE(c->IsOnDisplay());
  EXPECT_NEAR(glm::distance(a->GetTransform().Position(), DisplayPlaces::ShelfPlace(0)), 0.0f, 0.01f);
  EXPECT_NEAR(glm::distance(c->GetTransform().Position(), DisplayPlaces::kDisplaySpot), 0.0f, 0.01f);
}

}  // namespace
