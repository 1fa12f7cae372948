// The item catalogue (assets/items/catalogue.json and the templates it names): its composites and
// chains hang together, every item shows a model of its own, and no two items merge unless the
// catalogue means them to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/items/ItemComplex.h"
#include "tests/game/items/ItemTestWorld.h"

namespace {

struct Part {
  std::string kind;
  int count = 0;
  std::vector<std::string> chain;
};

struct Composite {
  std::string name;
  std::string templatePath;
  std::vector<Part> parts;
};

std::vector<Composite> ReadCatalogue() {
  const char* assets = std::getenv("M3D_ASSETS");
  std::ifstream in(std::filesystem::path(assets ? assets : "assets") / "items" / "catalogue.json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::vector<Composite> composites;
  for (const auto& c : doc.at("composites")) {
    Composite composite{c.at("name"), c.at("template"), {}};
    for (const auto& p : c.at("parts"))
      composite.parts.push_back({p.at("kind"), p.at("count"), p.at("chain").get<std::vector<std::string>>()});
    composites.push_back(composite);
  }
  return composites;
}

class Catalogue : public itemtest::ItemWorld {
 protected:
  AItem* Item(const std::string& path) {
    auto t = engine.GetAssets().LoadTemplate(path);
    return t && t->Root() ? t->Root()->GetComponent<AItem>() : nullptr;
  }
  std::vector<Composite> composites = ReadCatalogue();
};

}  // namespace

TEST_F(Catalogue, HoldsFifteenCompositesOfThreeToSixPartsAndFortyFiveKinds) {
  std::set<std::string> kinds;
  EXPECT_GE(composites.size(), 15u);
  for (const Composite& composite : composites) {
    SCOPED_TRACE(composite.name);
    AItem* item = Item(composite.templatePath);
    ASSERT_TRUE(dynamic_cast<ItemComplex*>(item));
    kinds.insert(item->Data()->AssetPath());
    int slots = 0;
    for (const Part& part : composite.parts) slots += part.count;
    EXPECT_GE(slots, 3);
    EXPECT_LE(slots, 6);
    // The template's slots are the catalogue's parts, as many of each kind as it says.
    std::map<std::string, int> slotKinds;
    for (const auto& kind : item->GetChildrenData(false)) ++slotKinds[kind->AssetPath()];
    std::map<std::string, int> listed;
    for (const Part& part : composite.parts) listed[part.kind] += part.count;
    EXPECT_EQ(slotKinds, listed);
    for (const Part& part : composite.parts) {
      for (const std::string& path : part.chain) {
        AItem* step = Item(path);
        ASSERT_TRUE(step) << path;
        EXPECT_TRUE(kinds.insert(step->Data()->AssetPath()).second) << path << "'s kind is used twice";
      }
    }
  }
  EXPECT_GE(kinds.size(), 45u);
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(Catalogue, EachChainGrowsStepByStepIntoItsPartAndThePartIntoItsComposite) {
  for (const Composite& composite : composites) {
    for (const Part& part : composite.parts) {
      SCOPED_TRACE(composite.name + ": " + part.kind);
      ASSERT_FALSE(part.chain.empty());
      EXPECT_EQ(Item(part.chain.back())->Data()->AssetPath(), part.kind);
      for (std::size_t i = 0; i < part.chain.size(); ++i) {
        AItem* step = Item(part.chain[i]);
        const std::string next = i + 1 < part.chain.size() ? part.chain[i + 1] : composite.templatePath;
        ASSERT_TRUE(step->HasResult()) << part.chain[i];
        EXPECT_EQ(step->GetResult().Shared()->Path(), next) << part.chain[i];
      }
    }
  }
}

// Two items merge only when they are of one kind, two parts of one composite, or a part and its
// composite: a chain's smaller steps merge with their own kind alone, and nothing crosses from one
// composite to another.
TEST_F(Catalogue, NoTwoItemsMergeByAccident) {
  struct Entry {
    std::string path;
    std::string composite;  // the composite it belongs to (as a part or as itself)
    bool isPart = false;
    bool isComposite = false;
  };
  std::vector<Entry> entries;
  for (const Composite& composite : composites) {
    entries.push_back({composite.templatePath, composite.name, false, true});
    for (const Part& part : composite.parts) {
      for (std::size_t i = 0; i < part.chain.size(); ++i)
        entries.push_back({part.chain[i], composite.name, i + 1 == part.chain.size(), false});
    }
  }
  int merging = 0;
  for (const Entry& a : entries) {
    for (const Entry& b : entries) {
      if (a.path == b.path) continue;
      const bool sameComposite = a.composite == b.composite;
      const bool expected = sameComposite && ((a.isPart && b.isPart) || (a.isPart && b.isComposite) ||
                                              (a.isComposite && b.isPart));
      const bool merges = AItem::CanBeMerged(*Item(a.path), *Item(b.path));
      EXPECT_EQ(merges, expected) << a.path << " and " << b.path;
      merging += merges;
    }
  }
  EXPECT_GT(merging, 0);
}

// Items tell apart by shape, not only by colour: each kind shows a model of its own, made to rest on
// the ground at a size a finger can pick.
TEST_F(Catalogue, EveryItemShowsAModelOfItsOwnRestingOnTheGround) {
  std::map<std::string, std::string> modelOf;
  for (const Composite& composite : composites) {
    for (const Part& part : composite.parts) {
      for (const std::string& path : part.chain) {
        SCOPED_TRACE(path);
        auto t = engine.GetAssets().LoadTemplate(path);
        const auto renderers = t->Root()->GetComponentsInChildren<engine::MeshRenderer>(true);
        ASSERT_EQ(renderers.size(), 1u);
        engine::MeshRenderer* renderer = renderers.front();
        ASSERT_TRUE(renderer->mesh);
        EXPECT_TRUE(renderer->materials.empty()) << "the model's own colours are drawn";
        const engine::Mesh& mesh = *renderer->mesh;
        EXPECT_TRUE(mesh.AssetPath().starts_with("models/")) << mesh.AssetPath();
        EXPECT_TRUE(modelOf.emplace(mesh.AssetPath(), path).second) << mesh.AssetPath() << " is shown twice";
        EXPECT_NEAR(mesh.Bounds().min.y, 0.0f, 0.01f);
        const glm::vec3 size = mesh.Bounds().Size();
        EXPECT_GE(std::max({size.x, size.y, size.z}), 0.3f);
        EXPECT_LE(std::max({size.x, size.y, size.z}), 1.5f);
        EXPECT_GE(mesh.Submeshes().size(), 1u);
        EXPECT_LE(mesh.Submeshes().size(), 2u);
      }
    }
  }
}

// A loose item's body turns about its origin, its centre of mass: the model must hang there from the
// middle of its box, also after a designer replaces the model (run tools/make_items.py then).
TEST_F(Catalogue, LooseItemsHoldTheirModelAroundItsMiddle) {
  for (const Composite& composite : composites) {
    for (const Part& part : composite.parts) {
      for (const std::string& path : part.chain) {
        SCOPED_TRACE(path);
        auto t = engine.GetAssets().LoadTemplate(path);
        const auto renderers = t->Root()->GetComponentsInChildren<engine::MeshRenderer>(true);
        ASSERT_EQ(renderers.size(), 1u);
        const engine::Transform& model = renderers.front()->GetTransform();
        const glm::vec3 middle = model.TransformPoint(renderers.front()->mesh->Bounds().Center());
        EXPECT_LT(glm::length(middle - t->Root()->GetTransform().Position()), 0.01f)
            << "the model's middle is off by " << middle.x << ", " << middle.y << ", " << middle.z
            << " (run: python3 tools/make_items.py)";
      }
    }
  }
}
