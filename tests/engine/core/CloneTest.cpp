// Instantiation: deep copies of hierarchies whose references into the copied hierarchy are remapped
// to the copy, while references to the outside and to shared data stay as they were.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clone.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "tests/engine/core/CallLog.h"

// Stands for data that copies share. Holder keeps it through a shared_ptr and the test compares
// addresses, so a copy that got its own SharedData with an equal value would still fail.
class SharedData : public engine::DataAsset {
  M3D_TYPE(SharedData, engine::DataAsset)

 public:
  static void Describe(engine::TypeBuilder<SharedData>& type) { type.Field("value", &SharedData::value); }
  int value = 0;
};

// A component with no fields to declare. The tests use it as the target of component references
// and to see whether the enabled flag is carried over. Forgetful inherits its declaration, which
// is why the error about a Forgetful names Marker.
class Marker : public engine::Component {
  M3D_TYPE(Marker, engine::Component)
};

// Derives from a declared class but forgot to declare itself: a copy would silently be a Marker.
class Forgetful : public Marker {};

// Has one field for each case a copy must tell apart: a plain value, references to an object, to
// another component and to its own class, shared data, and a list of references. A field takes
// part in copying through its line in Describe; one added without such a line starts at its
// default in the copy, as scratch does.
class Holder : public engine::Component {
  M3D_TYPE(Holder, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<Holder>& type) {
    type.Field("count", &Holder::count);
    type.Field("target", &Holder::target);
    type.Field("marker", &Holder::marker);
    type.Field("self", &Holder::self);
    type.Field("data", &Holder::data);
    type.Field("chain", &Holder::chain);
  }

  int count = 0;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Marker> marker;
  // On the root's Holder this points to itself, on the child's it points up to the root's, so one
  // field covers both cases.
  engine::Ref<Holder> self;
  std::shared_ptr<SharedData> data;
  std::vector<engine::Ref<engine::SceneObject>> chain;
  int scratch = 0;  // runtime state, not declared: a copy starts at the default
};

namespace {

using coretest::CallLog;
using coretest::Recorder;

// Compares each axis on its own with a tolerance of 1e-4, because a position that went through a
// turned parent carries rounding.
void ExpectNear(glm::vec3 got, glm::vec3 expected) {
  EXPECT_NEAR(got.x, expected.x, 1e-4f);
  EXPECT_NEAR(got.y, expected.y, 1e-4f);
  EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

class Instantiate : public ::testing::Test {
 protected:
  // The log is reached through static calls, so lines from an earlier test are dropped before this
  // one makes anything. The outside object and its Marker are not part of what MakeOriginal
  // builds, which makes them the targets that must not be remapped.
  void SetUp() override {
    CallLog::Clear();
    data = std::make_shared<SharedData>();
    outside = world.CreateObject("Outside");
    outsideMarker = outside->AddComponent<Marker>();
  }
  void TearDown() override { CallLog::Clear(); }

  // Root (Holder) > Child (Marker, Holder) > Grandchild (inactive), with references every way.
  std::unique_ptr<engine::SceneObject> MakeOriginal() {
    auto root = std::make_unique<engine::SceneObject>("Root");
    root->SetLayer(5);
    engine::SceneObject* child = root->AddChild(std::make_unique<engine::SceneObject>("Child"));
    engine::SceneObject* grandchild = child->AddChild(std::make_unique<engine::SceneObject>("Grandchild"));
    // Inactive, yet listed in the chain below: remapping has to reach objects that are switched
    // off as well.
    grandchild->SetActive(false);
    grandchild->GetTransform().SetLocalPosition({1, 2, 3});
    grandchild->GetTransform().SetLocalScale({2, 2, 2});

    Holder* top = root->AddComponent<Holder>();
    Marker* marker = child->AddComponent<Marker>();
    marker->SetEnabled(false);
    Holder* inner = child->AddComponent<Holder>();
    top->count = 3;
    // Differs from the default of 0, so a copy that carried this field over would show it.
    top->scratch = 7;
    top->target = child;
    top->marker = marker;
    top->self = top;
    top->data = data;
    // The test reads these by index: elements 0 to 2 must be remapped, element 3 must stay as it
    // is.
    top->chain = {root.get(), child, grandchild, outside};
    inner->target = outside;
    inner->marker = outsideMarker;
    inner->self = top;  // up the copied hierarchy
    // The raw pointers taken above stay valid after the return, because moving the unique_ptr
    // hands over ownership without moving the objects.
    return root;
  }

  engine::World world;
  std::shared_ptr<SharedData> data;
  engine::SceneObject* outside = nullptr;
  Marker* outsideMarker = nullptr;
};

TEST_F(Instantiate, ReferencesInsideTheCopyPointIntoTheCopyAndTheRestStays) {
  // The original is in the world, under a parent that is not copied.
  engine::SceneObject* holderOfOriginal = world.CreateObject("Shelf");
  // AddChild takes the ownership and hands back a plain pointer, which is used from here on.
  engine::SceneObject* original = holderOfOriginal->AddChild(MakeOriginal());
  Holder* top = original->GetComponent<Holder>();
  engine::SceneObject* copy = world.Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  ASSERT_EQ(copy->Children().size(), 1u);
  engine::SceneObject* child = copy->Children()[0].get();
  ASSERT_EQ(child->Children().size(), 1u);
  engine::SceneObject* grandchild = child->Children()[0].get();
  Holder* copyTop = copy->GetComponent<Holder>();
  Holder* copyInner = child->GetComponent<Holder>();
  Marker* copyMarker = child->GetComponent<Marker>();
  // These checks are fatal because the table below dereferences all three components and reads
  // four chain elements.
  ASSERT_TRUE(copyTop && copyInner && copyMarker);
  ASSERT_EQ(copyTop->chain.size(), 4u);

  struct Row {
    const char* name;
    // Objects, components and the data asset all convert to engine::Object, so a single table can
    // compare them by address.
    const engine::Object* got;
    const engine::Object* expected;
  };
  const Row rows[] = {
      {"a reference to a child object", copyTop->target.Get(), child},
      {"a reference to a child's component", copyTop->marker.Get(), copyMarker},
      {"a reference to itself", copyTop->self.Get(), copyTop},
      {"a reference up the hierarchy", copyInner->self.Get(), copyTop},
      {"a list element: the root", copyTop->chain[0].Get(), copy},
      {"a list element: the child", copyTop->chain[1].Get(), child},
      {"a list element: an inactive grandchild", copyTop->chain[2].Get(), grandchild},
      {"a list element outside the hierarchy", copyTop->chain[3].Get(), outside},
      {"a reference to an object outside", copyInner->target.Get(), outside},
      {"a reference to a component outside", copyInner->marker.Get(), outsideMarker},
      {"shared data", copyTop->data.get(), data.get()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.got, row.expected);
  }

  EXPECT_EQ(copyTop->count, 3);
  EXPECT_EQ(copyTop->scratch, 0) << "fields that are not declared are not copied";
  EXPECT_FALSE(copyMarker->Enabled());
  EXPECT_EQ(copy->Name(), "Root");
  EXPECT_EQ(copy->Layer(), 5);
  EXPECT_FALSE(grandchild->ActiveSelf());
  ExpectNear(grandchild->GetTransform().LocalPosition(), {1, 2, 3});
  ExpectNear(grandchild->GetTransform().LocalScale(), {2, 2, 2});
  // The original keeps its own references.
  EXPECT_EQ(top->target.Get(), original->Children()[0].get());
  // If remapping had written into the source instead of the copy, this would now point to the
  // copy's Holder.
  EXPECT_EQ(top->self.Get(), top);
  EXPECT_EQ(copy->Parent(), nullptr) << "without a parent the copy is a root of the active scene";
}

// Runs the four combinations of with or without a pose and with or without a parent, each from the
// same detached original, so instantiating must leave the original unchanged for the next case.
TEST_F(Instantiate, PositionRotationAndParentPlaceTheCopy) {
  engine::SceneObject* parent = world.CreateObject("Parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetEulerAngles({0, 90, 0});
  std::unique_ptr<engine::SceneObject> original = MakeOriginal();
  original->GetTransform().SetLocalPosition({1, 2, 3});
  const glm::quat turn = engine::Math::FromEuler({0, 0, 30});
  original->GetTransform().SetLocalRotation(turn);
  // Chosen to differ from the original's own turn of 30 degrees about z, so the resulting rotation
  // tells which of the two was used.
  const glm::quat pose = engine::Math::FromEuler({0, 45, 0});

  struct Case {
    const char* name;
    engine::SceneObject* parent;
    // Empty selects the overload without a pose. With a value, the position and the rotation in
    // pose are both taken as world values, so the parent at (10, 0, 0) does not shift (5, 6, 7).
    std::optional<glm::vec3> position;
    glm::vec3 expectedWorld;
    glm::quat expectedRotation;
  };
  const Case cases[] = {
      {"as it was, as a root", nullptr, std::nullopt, {1, 2, 3}, turn},
      // Without a pose the local values stay, now relative to the parent: (1, 2, 3) turned by the
      // parent's quarter turn about y is (3, 2, -1).
      {"as it was, under a parent",
       parent,
       std::nullopt,
       {13, 2, -1},
       engine::Math::FromEuler({0, 90, 0}) * turn},
      {"at a pose, as a root", nullptr, glm::vec3{5, 6, 7}, {5, 6, 7}, pose},
      {"at a pose, under a parent", parent, glm::vec3{5, 6, 7}, {5, 6, 7}, pose},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rotation goes along only when there is a position; the other overload keeps the
    // original's local values.
    engine::SceneObject* copy = c.position ? world.Instantiate(*original, *c.position, pose, c.parent)
                                           : world.Instantiate(*original, c.parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), c.parent);
    ExpectNear(copy->GetTransform().Position(), c.expectedWorld);
    EXPECT_NEAR(engine::Math::Angle(copy->GetTransform().Rotation(), c.expectedRotation), 0.0f, 0.01f);
    EXPECT_TRUE(copy->ActiveInHierarchy());
  }
}

// A template's hierarchy belongs to no scene, so a frame passes it by without callbacks.
// Instantiating it puts a copy into the active scene, and that copy runs through the usual
// lifecycle.
TEST_F(Instantiate, TemplateObjectsGetNoCallbacksButTheirCopiesDo) {
  auto root = coretest::MakeRecorded("Crate");
  root->AddChild(coretest::MakeRecorded("Lid"));
  engine::Template crate("templates/crate.json", std::move(root));
  world.RunFrame();
  EXPECT_TRUE(CallLog::Take().empty());
  EXPECT_EQ(crate.Root()->GetScene(), nullptr);
  EXPECT_FALSE(crate.Root()->ActiveInHierarchy());
  EXPECT_NE(crate.Root()->GetComponentInChildren<Recorder>(), nullptr) << "code may inspect a template";

  engine::SceneObject* copy = engine::Instantiate(crate);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetScene(), world.ActiveScene());
  // Both objects are created before either is enabled, parent first. The lines are there without a
  // frame having run, so they come from Instantiate itself.
  const std::vector<std::string> expected = {"Crate.OnCreate", "Lid.OnCreate", "Crate.OnEnable",
                                             "Lid.OnEnable"};
  EXPECT_EQ(CallLog::Take(), expected);
  world.RunFrame();
  // Running a frame with a live copy must not wake the template the copy came from.
  EXPECT_FALSE(crate.Root()->GetComponent<Recorder>()->IsCreated());
}

TEST_F(Instantiate, ATemplateThatIsNotLoadedGivesNothingAndSaysSo) {
  // Has to exist before the calls below, since it captures what is logged while it is alive.
  engine::LogCapture log;
  engine::Template empty("templates/missing.json");
  EXPECT_EQ(world.Instantiate(empty), nullptr);
  EXPECT_EQ(world.Instantiate(empty, {1, 2, 3}, glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "World::Instantiate(): template templates/missing.json"));
}

// Copying goes by the declared class, and a Forgetful reports the one it inherited, Marker. The
// clone leaves such a component out rather than putting a plain Marker in its place, and still
// copies the rest of the object.
TEST_F(Instantiate, AComponentClassThatDidNotDeclareItselfIsLeftOutWithAnError) {
  engine::LogCapture log;
  auto original = std::make_unique<engine::SceneObject>("Odd");
  original->AddComponent<Forgetful>();
  original->AddComponent<Holder>()->count = 2;
  std::unique_ptr<engine::SceneObject> copy = engine::CloneHierarchy(*original);
  ASSERT_NE(copy, nullptr);
  // Would find a Marker if the copy had been made from the inherited declaration.
  EXPECT_EQ(copy->GetComponent<Marker>(), nullptr);
  ASSERT_NE(copy->GetComponent<Holder>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Holder>()->count, 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "class Marker) cannot be copied"));
}

TEST_F(Instantiate, ADetachedCopyWaitsForItsPlaceBeforeAnyCallback) {
  auto original = coretest::MakeRecorded("Loose");
  std::unique_ptr<engine::SceneObject> copy = engine::CloneHierarchy(*original);
  EXPECT_EQ(copy->GetScene(), nullptr);
  EXPECT_TRUE(CallLog::Take().empty());
  // Outside is already in the world, so attaching the copy creates and enables it at once; the log
  // is read without running a frame.
  outside->AddChild(std::move(copy));
  const std::vector<std::string> expected = {"Loose.OnCreate", "Loose.OnEnable"};
  EXPECT_EQ(CallLog::Take(), expected);
}

}  // namespace
