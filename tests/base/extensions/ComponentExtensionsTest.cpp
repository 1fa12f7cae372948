/*
 * Checks component lookups from a given component: on its own object, among direct children,
 * upwards and downwards. The fixture builds the same small tree for each test, and every Marker
 * carries a tag, so results are compared by name, with "null" for no result. The tree has an
 * inactive branch, a child without a Marker and a child with two, which lets the tests tell what a
 * lookup skips and where it stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/extensions/ComponentExtensions.h"
#include "engine/testing/TestEngine.h"

namespace {

namespace Components = Tovik::Base::ComponentExtensions;

class Marker : public engine::Component {
  M3D_TYPE(Marker, engine::Component)
 public:
  std::string tag;
};

class Probe : public engine::Component {
  M3D_TYPE(Probe, engine::Component)
};

// Not part of the fixture's tree, so lookups for it have to fail. One test adds it to Plain to get
// a non-null pointer to start from.
class Absent : public engine::Component {
  M3D_TYPE(Absent, engine::Component)
};

std::string Tag(const Marker* marker) { return marker ? marker->tag : "null"; }

// Root (Probe, Marker "root"), layer 10
//  |- Plain (no Marker)
//  |- Sleeping, inactive (Marker "sleeping")
//  |   '- Dreaming (Marker "dreaming")
//  '- Awake (Marker "awake", Marker "awake2")
//      '- Leaf (Probe, Marker "leaf")
class ComponentLookups : public ::testing::Test {
 protected:
  ComponentLookups() {
    root = engine.Create("Root");
    root->SetLayer(10);
    rootProbe = root->AddComponent<Probe>();
    Mark(root, "root");
    plain = engine.Create("Plain", root);
    sleeping = engine.Create("Sleeping", root);
    Mark(sleeping, "sleeping");
    Mark(engine.Create("Dreaming", sleeping), "dreaming");
    sleeping->SetActive(false);
    awake = engine.Create("Awake", root);
    Mark(awake, "awake");
    Mark(awake, "awake2");
    leaf = engine.Create("Leaf", awake);
    leafProbe = leaf->AddComponent<Probe>();
    Mark(leaf, "leaf");
  }

  // Adds a new Marker on each call, so two calls for Awake give that object two.
  static void Mark(engine::SceneObject* object, std::string tag) {
    object->AddComponent<Marker>()->tag = std::move(tag);
  }

  engine::TestEngine engine;
  engine::SceneObject* root = nullptr;
  engine::SceneObject* plain = nullptr;
  engine::SceneObject* sleeping = nullptr;
  engine::SceneObject* awake = nullptr;
  engine::SceneObject* leaf = nullptr;
  Probe* rootProbe = nullptr;
  Probe* leafProbe = nullptr;
};

TEST_F(ComponentLookups, DirectChildrenSkipTheObjectItselfAndGrandchildrenButNotInactiveChildren) {
  // Root has a Marker of its own, so "sleeping" shows that the search starts below it. Plain comes
  // earlier but has no Marker and is passed over.
  EXPECT_EQ(Tag(Components::GetComponentInDirectChildren<Marker>(*rootProbe)), "sleeping");

  std::vector<std::string> tags;
  for (const Marker* marker : Components::GetComponentsInDirectChildren<Marker>(*rootProbe)) {
    tags.push_back(Tag(marker));
  }
  // "awake2" is missing as the second Marker on its child, "dreaming" and "leaf" as grandchildren.
  EXPECT_EQ(tags, (std::vector<std::string>{"sleeping", "awake"})) << "one per child, in child order";

  // Leaf has a Marker but no children, so the result is null and not its own Marker.
  EXPECT_EQ(Components::GetComponentInDirectChildren<Marker>(*leafProbe), nullptr);
  EXPECT_TRUE(Components::GetComponentsInDirectChildren<Marker>(*leafProbe).empty());
}

TEST_F(ComponentLookups, TryGetInParentSearchesUpFromTheObjectItself) {
  Marker* found = nullptr;
  ASSERT_TRUE(Components::TryGetComponentInParent(*leafProbe, found));
  EXPECT_EQ(Tag(found), "leaf");
  Probe* probe = nullptr;
  // Plain has no Probe, so the search goes up one level to Root.
  ASSERT_TRUE(Components::TryGetComponentInParent(*plain->AddComponent<Absent>(), probe));
  EXPECT_EQ(probe, rootProbe);
  Absent* absent = plain->GetComponent<Absent>();  // not null, to see it cleared
  // The Absent on Plain lies below Root, out of reach of an upward search.
  EXPECT_FALSE(Components::TryGetComponentInParent(*rootProbe, absent));
  EXPECT_EQ(absent, nullptr);
}

TEST_F(ComponentLookups, TryGetInChildrenSkipsInactiveObjectsUnlessAsked) {
  // A tree of its own, because Holder has no Marker. From Root, the Marker on Root itself would
  // match first and hide how the children are treated.
  engine::SceneObject* holder = engine.Create("Holder");
  Probe* holderProbe = holder->AddComponent<Probe>();
  engine::SceneObject* off = engine.Create("Off", holder);
  Mark(off, "off");
  Mark(engine.Create("On", holder), "on");
  off->SetActive(false);

  Marker* found = nullptr;
  ASSERT_TRUE(Components::TryGetComponentInChildren(*holderProbe, found));
  EXPECT_EQ(Tag(found), "on");
  // "off" was created before "on", so it wins as soon as inactive objects count.
  ASSERT_TRUE(Components::TryGetComponentInChildren(*holderProbe, found, true));
  EXPECT_EQ(Tag(found), "off");
  ASSERT_TRUE(Components::TryGetComponentInChildren(*rootProbe, found));
  EXPECT_EQ(Tag(found), "root") << "the object itself comes first";

  Absent* absent = nullptr;
  EXPECT_FALSE(Components::TryGetComponentInChildren(*rootProbe, absent, true));
  EXPECT_EQ(absent, nullptr);
}

TEST_F(ComponentLookups, LayerAndPresenceChecksReadTheComponentsOwnObject) {
  EXPECT_TRUE(Components::CompareLayer(*rootProbe, 10));
  EXPECT_FALSE(Components::CompareLayer(*rootProbe, 0));
  EXPECT_FALSE(Components::CompareLayer(*leafProbe, 10)) << "the layer is not inherited";
  EXPECT_TRUE(Components::HasComponent<Marker>(*rootProbe));
  // Asking for the base type matches the derived components.
  EXPECT_TRUE(Components::HasComponent<engine::Component>(*rootProbe));
  EXPECT_FALSE(Components::HasComponent<Absent>(*rootProbe));
}

}  // namespace
