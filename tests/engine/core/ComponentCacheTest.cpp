// Component lookups kept from frame to frame: found again exactly when the hierarchy changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentCache.h"
#include "engine/core/World.h"

// The tag names a component in the expected lists, so they can be written as letters and compared
// by content and order.
class CachedPart : public engine::Component {
  M3D_TYPE(CachedPart, engine::Component)

 public:
  std::string tag;
};

namespace {

// Returns copies of the tags rather than the pointers, so a list taken before a change can still
// be compared after the change has destroyed some of the components.
std::vector<std::string> Tags(const std::vector<CachedPart*>& parts) {
  std::vector<std::string> tags;
  for (const CachedPart* p : parts) tags.push_back(p->tag);
  return tags;
}

// Root (a) with Kid (b) and Sibling (c); Other (d), a root of its own; Loaded (e), a root of a
// second scene.
struct Hierarchy {
  // Objects go into the scene made last, so Loaded is the one that disappears when Second is
  // unloaded. World lookups on this setup give a, b, c, d, e; lookups below Root give a, b, c.
  Hierarchy() {
    world.CreateScene("First");
    root = Make("Root", nullptr, "a");
    kid = Make("Kid", root, "b");
    sibling = Make("Sibling", root, "c");
    other = Make("Other", nullptr, "d");
    world.CreateScene("Second");
    Make("Loaded", nullptr, "e");
  }
  engine::SceneObject* Make(std::string name, engine::SceneObject* parent, std::string tag) {
    engine::SceneObject* o = world.CreateObject(std::move(name), parent);
    o->AddComponent<CachedPart>()->tag = std::move(tag);
    return o;
  }
  engine::World world;
  engine::SceneObject *root = nullptr, *kid = nullptr, *sibling = nullptr, *other = nullptr;
};

// One way to alter the hierarchy. It must change the result of at least one of the two lookups in
// the test, or the case fails as meaningless.
struct Change {
  const char* name;
  std::function<void(Hierarchy&)> apply;
};

const Change kChanges[] = {
    {"an object made", [](Hierarchy& h) { h.Make("New", h.kid, "new"); }},
    {"a component added", [](Hierarchy& h) { h.other->AddComponent<CachedPart>()->tag = "added"; }},
    {"an object turned inactive", [](Hierarchy& h) { h.kid->SetActive(false); }},
    {"an object destroyed, at the frame's end",
     [](Hierarchy& h) {
       h.kid->Destroy();
       // Destroying only queues the object; the frame has to end before lookups stop finding it.
       h.world.RunFrame();
     }},
    {"a component destroyed, at the frame's end",
     [](Hierarchy& h) {
       h.world.Destroy(*h.sibling->GetComponent<CachedPart>());
       h.world.RunFrame();
     }},
    {"an object moved under another parent",
     [](Hierarchy& h) { h.other->GetTransform().SetParent(&h.kid->GetTransform(), true); }},
    {"the order of siblings changed", [](Hierarchy& h) { h.sibling->GetTransform().SetSiblingIndex(0); }},
    {"an object kept across scene loads", [](Hierarchy& h) { h.world.MarkSurvivesSceneLoads(*h.other); }},
    {"a scene unloaded",
     [](Hierarchy& h) {
       h.world.UnloadScene("Second");
       h.world.RunFrame();
     }},
};

// Fills two caches, applies one change, then compares what the caches return with fresh searches
// that use no cache. The hierarchy version must have moved too. Each change gets its own
// Hierarchy, so no case sees the effects of another.
TEST(ComponentCache, EveryChangeOfTheHierarchyIsSeenByTheNextLookup) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    Hierarchy h;
    engine::ComponentCache<CachedPart> inWorld, below;
    const std::vector<std::string> worldBefore = Tags(inWorld.InWorld(h.world));
    const std::vector<std::string> belowBefore = Tags(below.Below(*h.root));
    const std::uint64_t version = h.world.HierarchyVersion();
    change.apply(h);
    EXPECT_NE(h.world.HierarchyVersion(), version);
    // The expected lists come from direct searches, so the cases need no lists written by hand.
    const std::vector<std::string> worldNow = Tags(h.world.FindComponents<CachedPart>());
    const std::vector<std::string> belowNow = Tags(h.root->GetComponentsInChildren<CachedPart>());
    EXPECT_TRUE(worldNow != worldBefore || belowNow != belowBefore) << "the case changes no lookup";
    EXPECT_EQ(Tags(inWorld.InWorld(h.world)), worldNow);
    EXPECT_EQ(Tags(below.Below(*h.root)), belowNow);
  }
}

TEST(ComponentCache, FramesThatOnlyMoveThingsKeepTheListItHas) {
  Hierarchy h;
  engine::ComponentCache<CachedPart> cache;
  const std::vector<CachedPart*>& first = cache.InWorld(h.world);
  // The address of the list's storage. If it is the same after the frames, the cache has kept its
  // list instead of filling another vector.
  const CachedPart* const* storage = first.data();
  const std::uint64_t version = h.world.HierarchyVersion();
  for (int frame = 0; frame < 3; ++frame) {
    h.kid->GetTransform().SetPosition({0.0f, static_cast<float>(frame), 0.0f});
    h.kid->GetComponent<CachedPart>()->SetEnabled(frame % 2 == 0);  // enabling is not looked up
    h.world.RunFrame();
  }
  EXPECT_EQ(h.world.HierarchyVersion(), version);
  EXPECT_EQ(cache.InWorld(h.world).data(), storage);
  EXPECT_EQ(Tags(cache.InWorld(h.world)), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

// One cache is asked different things in turn. It has to notice a new world, a new root and a new
// choice about inactive objects, even where the hierarchy itself stayed the same.
TEST(ComponentCache, AnotherQuestionOrAnotherWorldIsLookedUpAfresh) {
  Hierarchy one, two;
  // Makes the two worlds differ in size, five parts against six, so a list kept from the wrong
  // world shows.
  two.Make("Extra", nullptr, "x");
  engine::ComponentCache<CachedPart> cache;
  EXPECT_EQ(Tags(cache.InWorld(one.world)).size(), 5u);
  EXPECT_EQ(Tags(cache.InWorld(two.world)).size(), 6u);
  EXPECT_EQ(Tags(cache.Below(*two.root)), (std::vector<std::string>{"a", "b", "c"}));
  two.kid->SetActive(false);
  // With true the inactive Kid is included. The next call differs in that flag alone, with no
  // change of the hierarchy in between, and must drop b.
  EXPECT_EQ(Tags(cache.Below(*two.root, true)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Tags(cache.Below(*two.root)), (std::vector<std::string>{"a", "c"}));
}

}  // namespace
