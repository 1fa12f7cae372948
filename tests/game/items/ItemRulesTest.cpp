// The merge rule and the plain item, asked of item templates as the level's goal estimate does.
#include <gtest/gtest.h>

#include "game/items/Item.h"
#include "game/items/ItemComplex.h"
#include "tests/game/items/ItemTestWorld.h"

namespace {

// Asks the merge rule and the items' own queries of templates straight from the asset store, so no
// scene is loaded and no frame is stepped. Template fetches the item on a template's root by path,
// and FrameOnlyBicycle builds a composite that no item file holds. The tests then compare merge
// answers, results and part lists. The base fixture's constructor registers the component types
// before a test body reads its first template.
class ItemRules : public itemtest::ItemWorld {
 protected:
  // Null when the load fails, the template has no root or the root carries no AItem; callers that
  // dereference at once rely on a good path.
  AItem* Template(const std::string& path) {
    auto loaded = engine.GetAssets().LoadTemplate(path);
    return loaded && loaded->Root() ? loaded->Root()->GetComponent<AItem>() : nullptr;
  }
  /// A composite of the bicycle's kind with only a frame slot (in a template of its own).
  AItem* FrameOnlyBicycle() {
    auto roots = engine.GetAssets().ReadObjects(R"({"name": "FrameOnly", "components": [
        {"type": "Outline"}, {"type": "ItemComplex", "data": "items/kinds/bicycle.json"}],
      "children": [{"name": "Frame", "components": [{"type": "Outline"},
        {"type": "Item", "data": "items/kinds/frame.json", "result": "items/bicycle.json"}]}]})",
                                                "frameOnly", false);
    frameOnly_ = std::move(roots.front());
    return frameOnly_->GetComponent<AItem>();
  }
  // Owns the object that FrameOnlyBicycle's returned pointer lies in; a second call would replace
  // it and leave the earlier pointer dangling.
  std::unique_ptr<engine::SceneObject> frameOnly_;
};

TEST_F(ItemRules, TwoItemsMergeByKindByResultKindOrAsPartAndComposite) {
  struct Case {
    const char* name;
    const char* a;
    const char* b;
    bool merge;
  };
  // Frame and seat differ in kind yet merge through their common result, while the spires merge by
  // kind alone, having no result.
  const Case cases[] = {
      {"same kind", "items/ball.json", "items/ball.json", true},
      {"same kind without results", "items/spire.json", "items/spire.json", true},
      {"other kinds, other results", "items/ball.json", "items/ring.json", false},
      {"other kinds, one without result", "items/block.json", "items/pill.json", false},
      {"other kinds, results of one kind", "items/parts/frame.json", "items/parts/seat.json", true},
      {"an item and what it turns into", "items/ball.json", "items/block.json", false},
      {"a part and its composite", "items/parts/wheel.json", "items/bicycle.json", true},
      {"a part and another composite", "items/parts/wheel.json", "items/snowman.json", false},
      {"a plain item and a composite", "items/ball.json", "items/bicycle.json", false},
      {"two composites of one kind", "items/snowman.json", "items/snowman.json", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AItem* a = Template(c.a);
    AItem* b = Template(c.b);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(AItem::CanBeMerged(*a, *b), c.merge);
    EXPECT_EQ(AItem::CanBeMerged(*b, *a), c.merge) << "the rule is symmetric";
  }
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(ItemRules, APartMergesWithACompositeOfItsResultKindOnlyWhenThatHasItsSlot) {
  // Both parts turn into a bicycle, and this composite has the bicycle's kind, so only the missing
  // wheel slot can make the two answers differ.
  AItem* frameOnly = FrameOnlyBicycle();
  EXPECT_TRUE(AItem::CanBeMerged(*Template("items/parts/frame.json"), *frameOnly));
  EXPECT_FALSE(AItem::CanBeMerged(*Template("items/parts/wheel.json"), *frameOnly));
}

TEST_F(ItemRules, ResultsAreTheTemplatesSetInData) {
  AItem* wheel = Template("items/parts/wheel.json");
  EXPECT_TRUE(wheel->HasResult());
  EXPECT_TRUE(wheel->HasComplexResult());
  // Compares addresses: the result must be the very template object that a load by path gives.
  EXPECT_EQ(wheel->GetResult().Get(), Template("items/bicycle.json"));
  AItem* ball = Template("items/ball.json");
  EXPECT_TRUE(ball->HasResult());
  EXPECT_FALSE(ball->HasComplexResult());
  EXPECT_FALSE(Template("items/spire.json")->HasResult());
}

TEST_F(ItemRules, APlainItemHasNoPartsAndIsAlwaysComplete) {
  AItem* ball = Template("items/ball.json");
  EXPECT_TRUE(ball->GetChildrenData(true).empty());
  EXPECT_TRUE(ball->GetChildrenData(false).empty());
  EXPECT_TRUE(ball->IsComplete());
}

TEST_F(ItemRules, ACompositeTemplateListsItsPartKindsInHierarchyOrder) {
  AItem* bicycle = Template("items/bicycle.json");
  auto kind = [&](const char* name) {
    return engine.GetAssets().Load<ItemData>(std::string("items/kinds/") + name);
  };
  // One entry for each slot, not for each kind, so the wheel stands twice.
  const ItemDataList expected{kind("frame.json"), kind("wheel.json"), kind("wheel.json"), kind("seat.json")};
  EXPECT_EQ(bicycle->GetChildrenData(false), expected);
  EXPECT_TRUE(bicycle->GetChildrenData(true).empty());
  EXPECT_FALSE(bicycle->IsComplete()) << "not set up";
}

}  // namespace
