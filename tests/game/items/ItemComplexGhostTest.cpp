// The ghosts of a composite's empty slots: a see-through copy of each missing part in its place,
// shown exactly while the slot is empty, and no part of physics or merging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/outline/Outline.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/blink/BlinkFxExclude.h"
#include "game/items/ItemComplex.h"
#include "tests/game/items/ItemTestWorld.h"

namespace {

// Checks what a composite shows in its filled and empty slots, how that changes as merges fill
// them, and what a screen ray through a ghost hits. MergeInto runs a real merge and picks out the
// composite it leaves; Looks then turns each slot's two active flags into one word, so a whole
// composite is compared with a single list. Children() and Ghosts() are read by the same index:
// ghost i stands in for slot i. Each test loads its own world before it looks up items by name.
class Ghosts : public itemtest::ItemWorld {
 protected:
  // Finds the result by elimination: an item that was not there before the merge, or `a` itself,
  // since a composite can be its own result. The cast gives null for a plain item, so callers
  // assert the result before they use it.
  ItemComplex* MergeInto(AItem& a, AItem& b) {
    std::vector<AItem*> before = Items();
    EXPECT_TRUE(a.StartMerge(b));
    engine.StepSeconds(0.3);
    for (AItem* item : Items()) {
      if (std::find(before.begin(), before.end(), item) == before.end() || item == &a)
        return dynamic_cast<ItemComplex*>(item);
    }
    return nullptr;
  }
  /// Per slot: "part" when its visual shows, "ghost" when its ghost does, "both" or "none".
  static std::vector<std::string> Looks(const ItemComplex& composite) {
    std::vector<std::string> looks;
    for (std::size_t i = 0; i < composite.Children().size(); ++i) {
      const bool part = composite.Children()[i].child->ActiveSelf();
      // at() throws when there are fewer ghosts than slots, so a missing ghost cannot pass
      // unnoticed.
      const bool ghost = composite.Ghosts().at(i)->ActiveSelf();
      looks.push_back(part && ghost ? "both" : part ? "part" : ghost ? "ghost" : "none");
    }
    return looks;
  }
};

}  // namespace

TEST_F(Ghosts, EachEmptySlotShowsASeeThroughCopyOfItsPartInItsPlace) {
  Load({{"Bicycle", "items/bicycle.json", {0.0f, 0.2f, 0.0f}}});
  auto* bicycle = dynamic_cast<ItemComplex*>(Find("Bicycle"));
  ASSERT_TRUE(bicycle && bicycle->ghostMaterial);
  ASSERT_EQ(bicycle->Ghosts().size(), bicycle->Children().size());
  EXPECT_EQ(Looks(*bicycle), (std::vector<std::string>{"ghost", "ghost", "ghost", "ghost"}));
  auto* outline = bicycle->Owner().GetComponent<engine::Outline>();
  for (std::size_t i = 0; i < bicycle->Children().size(); ++i) {
    const engine::SceneObject& part = *bicycle->Children()[i].child;
    const engine::SceneObject& ghost = *bicycle->Ghosts()[i];
    SCOPED_TRACE(ghost.Name());
    EXPECT_EQ(ghost.Name(), part.Name() + " (ghost)");
    EXPECT_EQ(ghost.GetTransform().Position(), part.GetTransform().Position());
    EXPECT_EQ(ghost.GetTransform().Rotation(), part.GetTransform().Rotation());
    auto* look = ghost.GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(look);
    // The ghost shares the part's mesh rather than holding one of its own; only the material
    // differs.
    EXPECT_EQ(look->mesh, part.GetComponent<engine::MeshRenderer>()->mesh);
    ASSERT_FALSE(look->SharedMaterials().empty());
    EXPECT_EQ(look->SharedMaterials().front(), bicycle->ghostMaterial);
    EXPECT_NE(bicycle->ghostMaterial->blend, engine::BlendMode::Off) << "a ghost is see-through";
    EXPECT_FALSE(look->castShadows);
    // No collider, no item, no blink: the ghost only shows; it is outlined with the composite.
    EXPECT_TRUE(ghost.GetComponentsInChildren<engine::Collider>(true).empty());
    EXPECT_FALSE(ghost.GetComponent<AItem>());
    EXPECT_TRUE(ghost.GetComponent<BlinkFxExclude>());
    // The outline's own list of renderers is asked, as the ghost has to be among them to be
    // outlined with the composite.
    const auto outlined = outline->LiveRenderers();
    EXPECT_NE(std::find(outlined.begin(), outlined.end(), look), outlined.end());
  }
  EXPECT_EQ(bicycle->GetChildrenData(false).size(), 4u) << "ghosts are no slots";
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(Ghosts, AGhostGoesWhenItsPartArrivesAndNoneIsLeftOnTheFinishedThing) {
  Load({{"Frame", "items/parts/frame.json", {-2.0f, 0.2f, 1.5f}},
        {"Wheel1", "items/parts/wheel.json", {-0.5f, 0.2f, 1.5f}},
        {"Wheel2", "items/parts/wheel.json", {0.5f, 0.2f, -1.5f}},
        {"Seat", "items/parts/seat.json", {2.0f, 0.2f, -1.5f}}});
  ItemComplex* partial = MergeInto(*Find("Frame"), *Find("Wheel1"));
  ASSERT_TRUE(partial);
  EXPECT_EQ(Looks(*partial), (std::vector<std::string>{"part", "part", "ghost", "ghost"}));
  // The seat runs this merge and the composite is the second input. The seat belongs to slot 3, so
  // slot 2 keeps its ghost: slots fill by kind, not from the front.
  ItemComplex* more = MergeInto(*Find("Seat"), *partial);
  ASSERT_TRUE(more);
  EXPECT_EQ(Looks(*more), (std::vector<std::string>{"part", "part", "ghost", "part"}));
  ItemComplex* finished = MergeInto(*Find("Wheel2"), *more);
  ASSERT_TRUE(finished && finished->IsComplete());
  EXPECT_EQ(Looks(*finished), (std::vector<std::string>{"part", "part", "part", "part"}));
}

// The ghost lends the slot no collider, but the composite's bounds still take a finger there: a
// ray through a ghost finds the composite's body.
TEST_F(Ghosts, ARayThroughAGhostFindsTheCompositeItself) {
  Load({{"Snowman", "items/snowman.json", {0.0f, 0.2f, 0.0f}}});
  auto* snowman = dynamic_cast<ItemComplex*>(Find("Snowman"));
  ASSERT_TRUE(snowman);
  for (const auto& ghost : snowman->Ghosts()) {
    SCOPED_TRACE(ghost->Name());
    // The middle of the mesh's box is aimed at, because an object's origin need not lie inside its
    // model. It is in the mesh's own space until TransformPoint takes it to the world.
    const glm::vec3 middle = ghost->GetComponent<engine::MeshRenderer>()->mesh->Bounds().Center();
    const glm::vec3 target = ghost->GetTransform().TransformPoint(middle);
    const engine::Ray ray = engine::Camera::Main()->ScreenPointToRay(ScreenOf(target));
    engine::RayHit hit;
    ASSERT_TRUE(engine.GetWorld().Service<engine::PhysicsWorld>().RayCast(ray, hit));
    EXPECT_EQ(hit.body, snowman->Body());
    EXPECT_EQ(hit.collider->Owner().Name(), "Bounds");
  }
}
