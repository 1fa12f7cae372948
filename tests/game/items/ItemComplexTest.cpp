// Composite items: slots made from part items, parts carried over from the merge inputs, visuals
// and completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/touch/FingerTap.h"
#include "engine/touch/SelectableByFinger.h"
#include "game/items/ItemComplex.h"
#include "tests/game/items/ItemTestWorld.h"

namespace {

// Covers the life of a composite: its part items become slots, merges carry parts into it, and it
// counts as complete once no slot is left empty. MergeInto runs a merge and hands back the
// composite; a test then compares ActiveParts(), the kinds it holds, with Shown(), the slot
// visuals that are on. The two can differ, as a surplus part is held but not shown. The bicycle
// used throughout has four slots in the order frame, front wheel, back wheel, seat, and the
// expected lists rely on that order.
class Composite : public itemtest::ItemWorld {
 protected:
  // The tests compare these pointers with those in slots and part lists, so they count on the
  // asset store returning the same object each time a path is loaded.
  std::shared_ptr<ItemData> Kind(const std::string& name) {
    return engine.GetAssets().Load<ItemData>("items/kinds/" + name + ".json");
  }
  /// Merges a and b (a runs the merge) and returns the result once it is made.
  ItemComplex* MergeInto(AItem& a, AItem& b) {
    // Taken before the merge starts, so composites built earlier in the same test are in the list
    // and are not mistaken for the new result.
    std::vector<AItem*> before = Items();
    EXPECT_TRUE(a.StartMerge(b));
    engine.StepSeconds(0.3);
    for (AItem* item : Items()) {
      // A result is either a new item or `a` itself, when `a` is a composite that serves as its
      // own result. If `a` is still a plain part by now, the cast yields null and the caller's
      // assertion fails.
      if (std::find(before.begin(), before.end(), item) == before.end() || item == &a) {
        return dynamic_cast<ItemComplex*>(item);
      }
    }
    return nullptr;
  }
  /// The names of the slot visuals shown, in slot order.
  static std::vector<std::string> Shown(const ItemComplex& composite) {
    std::vector<std::string> names;
    for (const auto& slot : composite.Children()) {
      if (slot.child && slot.child->ActiveSelf()) names.push_back(slot.child->Name());
    }
    return names;
  }
};

TEST_F(Composite, APlacedCompositeTurnsItsPartItemsIntoHiddenSlotsOnItsOwnBody) {
  Load({{"Bicycle", "items/bicycle.json", {0.0f, 0.2f, 0.0f}}});
  auto* bicycle = dynamic_cast<ItemComplex*>(Find("Bicycle"));
  ASSERT_TRUE(bicycle && bicycle->IsSetUp());
  ASSERT_EQ(bicycle->Children().size(), 4u);
  EXPECT_EQ(bicycle->Children()[1].data, Kind("wheel"));
  EXPECT_TRUE(Shown(*bicycle).empty());
  EXPECT_FALSE(bicycle->IsComplete());
  for (const auto& slot : bicycle->Children()) {
    SCOPED_TRACE(slot.child->Name());
    // The part items lose what made them loose items: the item itself, its body and its touch
    // handling. Only the collider stays, to serve the composite's body.
    EXPECT_FALSE(slot.child->GetComponent<AItem>());
    EXPECT_FALSE(slot.child->GetComponent<engine::RigidBody>());
    EXPECT_FALSE(slot.child->GetComponent<engine::FingerTap>());
    EXPECT_FALSE(slot.child->GetComponent<engine::SelectableByFinger>());
    EXPECT_TRUE(slot.child->GetComponent<engine::MeshCollider>());
  }
  // A shown slot's collider belongs to the composite's body, so a ray on a part finds the composite.
  bicycle->Children()[0].child->SetActive(true);
  EXPECT_EQ(bicycle->Children()[0].child->GetComponent<engine::MeshCollider>()->AttachedBody(),
            bicycle->Body());
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(Composite, TwoDifferentPartsMakeACompositeShowingBothThatIsNotComplete) {
  Load({{"Frame", "items/parts/frame.json", {-1.5f, 0.2f, 0.5f}},
        {"Seat", "items/parts/seat.json", {1.5f, 0.2f, 0.5f}}});
  ItemComplex* bicycle = MergeInto(*Find("Frame"), *Find("Seat"));
  ASSERT_TRUE(bicycle);
  EXPECT_EQ(bicycle->ActiveParts(), (ItemDataList{Kind("frame"), Kind("seat")}));
  EXPECT_EQ(Shown(*bicycle), (std::vector<std::string>{"Frame", "Seat"}));
  EXPECT_FALSE(bicycle->IsComplete());
  ItemDataList copy = bicycle->GetChildrenData(true);
  copy.clear();
  EXPECT_EQ(bicycle->ActiveParts().size(), 2u) << "the list handed out is a copy";
}

TEST_F(Composite, PartsCarryOverFromACompositeInputWhicheverRunsTheMerge) {
  for (bool partRuns : {true, false}) {
    SCOPED_TRACE(partRuns ? "the part runs the merge" : "the composite runs the merge");
    // Loaded anew for each direction, since the merge before it has used up the parts.
    Load({{"Frame", "items/parts/frame.json", {-1.5f, 0.2f, 0.5f}},
          {"Seat", "items/parts/seat.json", {1.5f, 0.2f, 0.5f}},
          {"Wheel", "items/parts/wheel.json", {0.0f, 0.2f, -1.5f}}});
    ItemComplex* partial = MergeInto(*Find("Frame"), *Find("Seat"));
    ASSERT_TRUE(partial);
    AItem* wheel = Find("Wheel");
    ItemComplex* bicycle = partRuns ? MergeInto(*wheel, *partial) : MergeInto(*partial, *wheel);
    ASSERT_TRUE(bicycle);
    // This holds in both directions, even when the composite runs the merge. Only with two
    // composites of one kind does the first become its own result, as a later test shows.
    EXPECT_NE(bicycle, partial) << "a fresh composite takes the parts over";
    EXPECT_EQ(bicycle->ActiveParts().size(), 3u);
    // The wheel came last but is listed second, because Shown follows the slots and not the order
    // of arrival.
    EXPECT_EQ(Shown(*bicycle), (std::vector<std::string>{"Frame", "FrontWheel", "Seat"}));
    EXPECT_FALSE(bicycle->IsComplete());
  }
}

TEST_F(Composite, SlotsOfOneKindFillInOrderAndASurplusPartShowsNothing) {
  struct Case {
    const char* name;
    const char* part;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"two wheels fill both wheel slots", "items/parts/wheel.json", {"FrontWheel", "BackWheel"}},
      {"a second seat has no slot of its own", "items/parts/seat.json", {"Seat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({{"A", c.part, {-1.5f, 0.2f, 0.5f}}, {"B", c.part, {1.5f, 0.2f, 0.5f}}});
    // MergeInto calls StartMerge without asking CanBeMerged, which the last test expects to refuse
    // two seats. That is how a surplus can be made here: two parts are held, but only one seat
    // slot can show.
    ItemComplex* bicycle = MergeInto(*Find("A"), *Find("B"));
    ASSERT_TRUE(bicycle);
    EXPECT_EQ(bicycle->ActiveParts().size(), 2u);
    EXPECT_EQ(Shown(*bicycle), c.shown);
  }
}

TEST_F(Composite, TwoCompositesOfOneKindWithoutResultCompleteWithoutCountingTheFirstTwice) {
  Load({{"Frame", "items/parts/frame.json", {-2.0f, 0.2f, 1.5f}},
        {"Wheel1", "items/parts/wheel.json", {-0.5f, 0.2f, 1.5f}},
        {"Wheel2", "items/parts/wheel.json", {0.5f, 0.2f, -1.5f}},
        {"Seat", "items/parts/seat.json", {2.0f, 0.2f, -1.5f}}});
  itemtest::EventLog events;
  ItemComplex* first = MergeInto(*Find("Frame"), *Find("Wheel1"));
  ItemComplex* second = MergeInto(*Find("Wheel2"), *Find("Seat"));
  ASSERT_TRUE(first && second);
  engine::Ref<AItem> firstRef = first;
  ItemComplex* result = MergeInto(*first, *second);
  ASSERT_EQ(result, first) << "without a result the first composite is its own result";
  // Two parts from each side make four. Had the first composite's parts been added to it again as
  // an input, there would be six.
  EXPECT_EQ(result->ActiveParts().size(), 4u);
  EXPECT_EQ(Shown(*result).size(), 4u);
  EXPECT_TRUE(result->IsComplete());
  engine.StepSeconds(1.0);
  ASSERT_EQ(events.completed.size(), 1u);
  EXPECT_EQ(events.completed[0].Get(), firstRef.Get());
}

TEST_F(Composite, AnIncompleteCompositeThatIsItsOwnResultGoesBackIntoPlay) {
  Load({{"Bicycle", "items/bicycle.json", {0.0f, 0.2f, -1.5f}},
        {"Frame", "items/parts/frame.json", {-1.5f, 0.2f, 1.0f}},
        {"Seat", "items/parts/seat.json", {1.5f, 0.2f, 1.0f}}});
  itemtest::EventLog events;
  auto* placed = dynamic_cast<ItemComplex*>(Find("Bicycle"));
  ItemComplex* partial = MergeInto(*Find("Frame"), *Find("Seat"));
  ASSERT_TRUE(placed && partial);
  ASSERT_EQ(MergeInto(*placed, *partial), placed);
  EXPECT_EQ(placed->ActiveParts().size(), 2u);
  EXPECT_FALSE(placed->IsComplete());
  // One for the merge that built the half-done bicycle and one for the merge into the placed one.
  EXPECT_EQ(events.mergeTimes.size(), 2u);
  // Tossed like a fresh result: it moves, can be picked and merged again.
  EXPECT_FALSE(placed->IsMerging());
  EXPECT_FALSE(placed->Body()->IsKinematic());
  // Read 0.3 seconds after the merge began, so the upward speed must still be above 2 by then.
  EXPECT_GT(placed->Body()->Velocity().y, 2.0f);
  EXPECT_TRUE(placed->Children()[0].child->GetComponent<engine::MeshCollider>()->Enabled());
}

TEST_F(Composite, ACompositeWithoutPartItemsIsCompleteOnceSetUp) {
  Load({});
  engine::SceneObject* object = engine.InstantiateJson(R"({"name": "Plain", "components": [
      {"type": "RigidBody"}, {"type": "Outline"}, {"type": "ItemComplex", "data": "items/kinds/bicycle.json"}]})");
  auto* composite = object->GetComponent<ItemComplex>();
  // Having no slots yet must not pass for having none to fill; completeness waits for setup, which
  // the next step runs.
  EXPECT_FALSE(composite->IsComplete()) << "before setup";
  engine.Step(1);
  // The data names the bicycle kind, yet nothing is missing: slots come from part items under the
  // object, and this one has none.
  EXPECT_TRUE(composite->IsComplete());
}

// Only a merge whose result can still be complete is allowed: a composite never takes more parts
// of a kind than it has slots of that kind, whichever input runs the merge.
TEST_F(Composite, AMergeIsRefusedWhenItsCompositeWouldHoldMorePartsOfAKindThanSlots) {
  // Each side: no part names a placed empty bicycle, one a part, two the composite they make.
  struct Case {
    const char* name;
    std::vector<std::string> first;
    std::vector<std::string> second;
    bool merges;
    bool complete;  // the result, when it merges
  };
  // The bicycle has slots for one frame, two wheels and one seat, and the parts of both sides are
  // added up per kind. Two wheels plus one make three for two slots, so that merge is refused; one
  // wheel from each side makes two, which fits.
  const Case cases[] = {
      {"a seat for a full seat slot", {"frame", "seat"}, {"seat"}, false, false},
      {"a third wheel", {"wheel", "wheel"}, {"wheel"}, false, false},
      {"two seats for one seat slot", {"seat"}, {"seat"}, false, false},
      {"two composites with a frame each", {"frame", "wheel"}, {"frame", "seat"}, false, false},
      {"two composites with three wheels", {"wheel", "wheel"}, {"wheel", "seat"}, false, false},
      {"a wheel for a free wheel slot", {"frame", "wheel"}, {"wheel"}, true, false},
      {"two wheels", {"wheel"}, {"wheel"}, true, false},
      {"two composites that cover every slot", {"frame", "wheel"}, {"wheel", "seat"}, true, true},
      {"an empty composite and a half-built one", {}, {"frame", "seat"}, true, false},
  };
  for (const Case& c : cases) {
    for (bool firstRuns : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (firstRuns ? ", the first runs" : ", the second runs"));
      std::vector<itemtest::Placed> placed;
      // Places one side's items in a row, the first at x = -1.5 and the second at x = 1.5. The
      // names it gives, such as A0 and A1, are what `build` looks up after Load.
      auto side = [&](const std::vector<std::string>& parts, const std::string& prefix, float z) {
        if (parts.empty()) placed.push_back({prefix, "items/bicycle.json", {0.0f, 0.2f, z}});
        for (std::size_t i = 0; i < parts.size(); ++i)
          placed.push_back({prefix + std::to_string(i),
                            "items/parts/" + parts[i] + ".json",
                            {-1.5f + 3.0f * static_cast<float>(i), 0.2f, z}});
      };
      side(c.first, "A", 1.5f);
      side(c.second, "B", -1.5f);
      Load(placed);
      // Merges the first two parts at most, so a side in the table may name no more than two; a
      // third would be placed but left out of the merge.
      auto build = [&](const std::vector<std::string>& parts, const std::string& prefix) -> AItem* {
        if (parts.empty()) return Find(prefix);
        if (parts.size() == 1) return Find(prefix + "0");
        return MergeInto(*Find(prefix + "0"), *Find(prefix + "1"));
      };
      AItem* first = build(c.first, "A");
      AItem* second = build(c.second, "B");
      ASSERT_TRUE(first && second);
      const std::size_t parts = c.first.size() + c.second.size();
      EXPECT_EQ(AItem::CanBeMerged(*first, *second), c.merges);
      EXPECT_EQ(AItem::CanBeMerged(*second, *first), c.merges) << "the rule is symmetric";
      // A refused pair ends here, after CanBeMerged was asked both ways; no merge is started for
      // it.
      if (!c.merges) continue;
      // Created only after both sides are built, so it records the merge under test and not the
      // ones that prepared it.
      itemtest::EventLog events;
      ItemComplex* result = firstRuns ? MergeInto(*first, *second) : MergeInto(*second, *first);
      ASSERT_TRUE(result);
      EXPECT_EQ(result->ActiveParts().size(), parts) << "every part of both inputs, once";
      EXPECT_EQ(result->IsComplete(), c.complete);
      engine.StepSeconds(1.0);
      // A further second has passed, so a completion reported late, or reported twice, shows in
      // the count.
      EXPECT_EQ(events.completed.size(), c.complete ? 1u : 0u);
    }
  }
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
