// Component queries on scene objects and on the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

// Checks component lookups against one fixed tree of objects by comparing short text tags. The
// fixture rebuilds the tree for each test, and Tag and Tags turn the pointers a query returns into
// strings, with "null" for a missing result, so a failure prints readable names. In the two table
// tests the queries run while the table is being filled, so each of them sees the tree exactly as
// SetUp left it. Only the last test changes which objects are active.
class Part : public engine::Component {
  M3D_TYPE(Part, engine::Component)

 public:
  std::string tag;
};

// Derives from Part, so a query for Part matches it too: on the root, GetComponents<Part>() gives
// both "root" and "special".
class SpecialPart : public Part {
  M3D_TYPE(SpecialPart, Part)
};

// Not added to any object here, so a query for it exercises the not-found result.
class Unused : public engine::Component {
  M3D_TYPE(Unused, engine::Component)
};

namespace {

// Keeps the order of the input, so comparing the result checks the order of a query as well as its
// content.
template <class T>
std::vector<std::string> Tags(const std::vector<T*>& parts) {
  std::vector<std::string> tags;
  for (const T* p : parts) tags.push_back(p ? p->tag : "null");
  return tags;
}

std::string Tag(const Part* part) { return part ? part->tag : "null"; }
// Picked by the static type of the query result. Unused has no tag, so a fixed word stands for a
// found one.
std::string Tag(const Unused* unused) { return unused ? "unused" : "null"; }

// Root (Part "root", SpecialPart "special")
//  |- Kid (Part "kid")
//  |   '- Grandkid (Part "grandkid")
//  |- Off, inactive (Part "off")
//  |   '- UnderOff (Part "underOff")
//  '- Bare
// Keeper, a root that survives scene loads (Part "keeper")
class ComponentQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    root = Make("Root", nullptr, "root");
    // Added after the plain Part, because the tests expect GetComponent<Part>() to return "root"
    // as the first match on this object.
    root->AddComponent<SpecialPart>()->tag = "special";
    kid = Make("Kid", root, "kid");
    grandkid = Make("Grandkid", kid, "grandkid");
    off = Make("Off", root, "off");
    underOff = Make("UnderOff", off, "underOff");
    // Only this object's own flag is cleared. UnderOff becomes inactive through its parent, which
    // the tests rely on.
    off->SetActive(false);
    // Has no Part, so the lists of parts must pass over it without leaving a gap or a null entry.
    world.CreateObject("Bare", root);
    // Created last, yet the world-wide lists expect "keeper" first: objects in the persistent
    // scene come before those of the active scene.
    world.MarkSurvivesSceneLoads(*Make("Keeper", nullptr, "keeper"));
  }

  engine::SceneObject* Make(std::string name, engine::SceneObject* parent, std::string tag) {
    engine::SceneObject* o = world.CreateObject(std::move(name), parent);
    o->AddComponent<Part>()->tag = std::move(tag);
    return o;
  }

  engine::World world;
  engine::SceneObject *root = nullptr, *kid = nullptr, *grandkid = nullptr, *off = nullptr,
                      *underOff = nullptr;
};

TEST_F(ComponentQueries, SingleResultsFindTheFirstMatchInTheirOrder) {
  struct Case {
    const char* name;
    std::string got;
    std::string expected;
  };
  const Case cases[] = {
      {"GetComponent: the first on the object", Tag(root->GetComponent<Part>()), "root"},
      {"GetComponent of a derived class", Tag(root->GetComponent<SpecialPart>()), "special"},
      {"GetComponent of a class not there", Tag(root->GetComponent<Unused>()), "null"},
      {"InChildren starts with the object itself", Tag(kid->GetComponentInChildren<Part>()), "kid"},
      {"InChildren goes down", Tag(root->GetComponentInChildren<SpecialPart>()), "special"},
      {"InChildren does not go up", Tag(kid->GetComponentInChildren<SpecialPart>()), "null"},
      {"InChildren of an inactive object", Tag(off->GetComponentInChildren<Part>()), "null"},
      {"InChildren of an inactive object, inactive included", Tag(off->GetComponentInChildren<Part>(true)),
       "off"},
      {"InParent starts with the object itself", Tag(grandkid->GetComponentInParent<Part>()), "grandkid"},
      {"InParent goes up", Tag(grandkid->GetComponentInParent<SpecialPart>()), "special"},
      {"InParent does not go down", Tag(kid->GetComponentInParent<Unused>()), "null"},
  };
  // The trace adds the case name to a failure message, and EXPECT_EQ lets the remaining cases run
  // after a failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
  SpecialPart* special = nullptr;
  // The component class is deduced from the pointer argument; success is the return value and the
  // component comes back through that argument.
  EXPECT_TRUE(root->TryGetComponent(special));
  EXPECT_EQ(Tag(special), "special");
  Unused* unused = nullptr;
  EXPECT_FALSE(kid->TryGetComponent(unused));
}

TEST_F(ComponentQueries, ListsKeepHierarchyOrderAndSkipInactiveObjectsUnlessAsked) {
  using Tags_ = std::vector<std::string>;
  struct Case {
    const char* name;
    Tags_ got;
    Tags_ expected;
  };
  // Going up, the nearest object comes first, while components on one object keep the order they
  // were added in, hence "root" before "special". The direct-children query takes no flag here and
  // still lists the inactive "off"; it leaves out the object itself and its grandchildren.
  const Case cases[] = {
      {"GetComponents", Tags(root->GetComponents<Part>()), {"root", "special"}},
      {"GetComponentsInChildren",
       Tags(root->GetComponentsInChildren<Part>()),
       {"root", "special", "kid", "grandkid"}},
      {"GetComponentsInChildren with inactive",
       Tags(root->GetComponentsInChildren<Part>(true)),
       {"root", "special", "kid", "grandkid", "off", "underOff"}},
      {"GetComponentsInChildren below an inactive object", Tags(off->GetComponentsInChildren<Part>()), {}},
      {"GetComponentsInParent",
       Tags(grandkid->GetComponentsInParent<Part>()),
       {"grandkid", "kid", "root", "special"}},
      {"GetComponentsInDirectChildren", Tags(root->GetComponentsInDirectChildren<Part>()), {"kid", "off"}},
      {"FindComponents, active only",
       Tags(world.FindComponents<Part>()),
       {"keeper", "root", "special", "kid", "grandkid"}},
      {"FindComponents including inactive",
       Tags(world.FindComponents<Part>(engine::FindMode::IncludeInactive)),
       {"keeper", "root", "special", "kid", "grandkid", "off", "underOff"}},
      {"FindComponents of a derived class", Tags(world.FindComponents<SpecialPart>()), {"special"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
}

TEST_F(ComponentQueries, FindObjectSeesOnlyActiveObjects) {
  EXPECT_EQ(world.FindObject("Grandkid"), grandkid);
  EXPECT_EQ(world.FindObject("Keeper")->GetScene(), &world.PersistentScene());
  // UnderOff was never switched off itself; the inactive parent alone hides it from the search.
  EXPECT_EQ(world.FindObject("UnderOff"), nullptr);
  EXPECT_EQ(world.FindObject("Nobody"), nullptr);
  // Activating the parent is enough to make UnderOff findable, since its own flag was still set.
  off->SetActive(true);
  EXPECT_EQ(world.FindObject("UnderOff"), underOff);
}

}  // namespace
