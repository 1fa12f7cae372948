// Transforms: world and local values through a chain of parents, re-parenting, and sibling order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "tests/engine/core/CallLog.h"

namespace {

using coretest::CallLog;

// Checks position, rotation, scale and sibling order on a small parent and child whose quarter
// turns and whole-number scales let the expected values be worked out by hand. Most tests change a
// transform and then read world values back, so they also cover whether values derived from an
// ancestor are refreshed. The fixture is rebuilt for each test, which lets a test move things
// freely. Comparisons allow a small tolerance because chained rotations leave rounding errors.
void ExpectNear(glm::vec3 got, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, expected.x, tolerance);
  EXPECT_NEAR(got.y, expected.y, tolerance);
  EXPECT_NEAR(got.z, expected.z, tolerance);
}

// Compares the angle between the rotations rather than the four components, since a quaternion and
// its negation describe the same turn.
void ExpectSameRotation(glm::quat got, glm::quat expected) {
  EXPECT_NEAR(engine::Math::Angle(got, expected), 0.0f, 0.01f);
}

// Parent at (1, 2, 3), a quarter turn about y (forward becomes right, right becomes back), scale 2;
// Child at local (1, 0, 0), a quarter turn about z (right becomes up, up becomes left), scale
// (1, 3, 1).
class TransformHierarchy : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = world.CreateObject("Parent");
    parent->GetTransform().SetLocalPosition({1, 2, 3});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    child = world.CreateObject("Child", parent);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    child->GetTransform().SetLocalEulerAngles({0, 0, 90});
    child->GetTransform().SetLocalScale({1, 3, 1});
  }
  // The call log is static and outlives the fixture, so it is emptied to keep recorded calls out
  // of the next test.
  void TearDown() override { CallLog::Clear(); }

  // P() and C() return references, so setters called through them change the fixture's own
  // objects.
  engine::Transform& P() { return parent->GetTransform(); }
  engine::Transform& C() { return child->GetTransform(); }

  engine::World world;
  engine::SceneObject* parent = nullptr;
  engine::SceneObject* child = nullptr;
};

TEST_F(TransformHierarchy, ChildWorldValuesComeFromARotatedScaledParent) {
  // Scaling gives (2, 0, 0), the quarter turn takes right to back, (0, 0, -2), and adding the
  // parent's position gives (1, 2, 1).
  ExpectNear(C().Position(), {1, 2, 1});  // (1, 2, 3) + turn(2 * (1, 0, 0))
  // The parent's rotation stands on the left: the child's own turn applies first, then the
  // parent's.
  ExpectSameRotation(C().Rotation(),
                     engine::Math::FromEuler({0, 90, 0}) * engine::Math::FromEuler({0, 0, 90}));
  // Scales multiply axis by axis: 2 * 1, 2 * 3, 2 * 1.
  ExpectNear(C().LossyScale(), {2, 6, 2});
  ExpectNear(C().Forward(), {1, 0, 0});
  // The child's turn takes up to left, and the parent's turn then takes left to forward.
  ExpectNear(C().Up(), {0, 0, 1});

  struct Case {
    const char* name;
    // A pointer to a const member function lets one table drive all six conversions, which share
    // this signature.
    glm::vec3 (engine::Transform::*convert)(glm::vec3) const;
    glm::vec3 input;
    glm::vec3 expected;
  };
  // Child's local up (0, 1, 0): scaled to (0, 3, 0), turned to (-3, 0, 0), moved to (-2, 0, 0) in the
  // parent, scaled to (-4, 0, 0), turned to (0, 0, 4), moved to (1, 2, 7).
  const Case cases[] = {
      {"a point", &engine::Transform::TransformPoint, {0, 1, 0}, {1, 2, 7}},
      {"a direction keeps its length", &engine::Transform::TransformDirection, {0, 1, 0}, {0, 0, 1}},
      {"a vector is scaled but not moved", &engine::Transform::TransformVector, {0, 1, 0}, {0, 0, 6}},
      {"a point back", &engine::Transform::InverseTransformPoint, {1, 2, 7}, {0, 1, 0}},
      {"a direction back", &engine::Transform::InverseTransformDirection, {0, 0, 1}, {0, 1, 0}},
      {"a vector back", &engine::Transform::InverseTransformVector, {0, 0, 6}, {0, 1, 0}},
      {"the parent's own point", &engine::Transform::TransformPoint, {0, 0, 0}, {1, 2, 1}},
  };
  // The vector case follows the same path as the point without the moves: (0, 3, 0), (-3, 0, 0),
  // (-6, 0, 0), then (0, 0, 6). The direction case leaves out the scales as well and ends at
  // length 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The parentheses around C().*c.convert are required, because a call binds tighter than the .*
    // operator.
    ExpectNear((C().*c.convert)(c.input), c.expected);
  }
}

TEST_F(TransformHierarchy, WorldAndLocalValuesRoundTrip) {
  const glm::vec3 points[] = {{0, 0, 0}, {1, -2, 0.5f}, {-30, 4, 12}};
  for (glm::vec3 p : points) {
    SCOPED_TRACE(testing::Message() << "point " << p.x << ", " << p.y << ", " << p.z);
    ExpectNear(C().InverseTransformPoint(C().TransformPoint(p)), p);
    ExpectNear(C().TransformPoint(C().InverseTransformPoint(p)), p);
    ExpectNear(C().InverseTransformDirection(C().TransformDirection(p)), p);

    // The child stays where this puts it, so the next pass converts its point from a different
    // position.
    C().SetPosition(p);
    ExpectNear(C().Position(), p);
    // The stored local position must be the world point expressed in the parent's space, so the
    // parent's own conversion has to lead back to it.
    ExpectNear(P().TransformPoint(C().LocalPosition()), p);
  }
  const glm::quat turn = engine::Math::FromEuler({20, 50, -10});
  C().SetRotation(turn);
  ExpectSameRotation(C().Rotation(), turn);
  // Setting a world rotation stores a local one with the parent's turn taken out; multiplying the
  // parent back in must restore it.
  ExpectSameRotation(P().Rotation() * C().LocalRotation(), turn);
  C().SetEulerAngles({0, 45, 0});
  // The tolerance is wider here because the angles are recovered from a rotation.
  ExpectNear(C().EulerAngles(), {0, 45, 0}, 1e-3f);
  ExpectNear(C().LocalScale(), {1, 3, 1});  // setting world values leaves the local scale alone
}

TEST_F(TransformHierarchy, MovingAnAncestorMovesEverythingBelowIt) {
  engine::SceneObject* grandchild = world.CreateObject("Grandchild", child);
  grandchild->GetTransform().SetLocalPosition({0, 1, 0});
  ExpectNear(grandchild->GetTransform().Position(), {1, 2, 7});  // read once, so it is cached
  ExpectNear(C().Position(), {1, 2, 1});

  // The parent moves by (-1, -2, -3) and everything below shifts by the same amount: (1, 2, 1)
  // becomes (0, 0, -2) and (1, 2, 7) becomes (0, 0, 4).
  P().SetPosition({0, 0, 0});
  ExpectNear(C().Position(), {0, 0, -2});
  ExpectNear(grandchild->GetTransform().Position(), {0, 0, 4});
  P().SetLocalScale({1, 1, 1});
  // glm::quat takes w first, so this is the identity. With the parent neutral, only the child
  // counts: (0, 1, 0) is scaled to (0, 3, 0), turned to (-3, 0, 0) and moved by (1, 0, 0) to (-2,
  // 0, 0).
  P().SetRotation(glm::quat(1, 0, 0, 0));
  ExpectNear(grandchild->GetTransform().Position(), {-2, 0, 0});
  ExpectNear(grandchild->GetTransform().LossyScale(), {1, 3, 1});
}

TEST_F(TransformHierarchy, SetParentKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
  struct Case {
    const char* name;
    bool worldPositionStays;
    glm::vec3 expectedPosition;
    glm::vec3 expectedLocalPosition;
    glm::vec3 expectedLossyScale;
  };
  const Case cases[] = {
      // (5, 0, 0) seen from the parent: (4, -2, -3) turned back a quarter turn and halved.
      {"world pose stays", true, {5, 0, 0}, {1.5f, -1, 2}, {1, 1, 1}},
      {"local values stay", false, {1, 2, -7}, {5, 0, 0}, {2, 2, 2}},
  };
  // In the second case local (5, 0, 0) is kept and read through the parent: scaled to (10, 0, 0),
  // turned to (0, 0, -10), moved to (1, 2, -7).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* x = world.CreateObject("X");
    // Set while the object is still a root, so its world and local positions are both (5, 0, 0)
    // before the move.
    x->GetTransform().SetPosition({5, 0, 0});
    x->GetTransform().SetParent(&P(), c.worldPositionStays);
    EXPECT_EQ(x->Parent(), parent);
    ExpectNear(x->GetTransform().Position(), c.expectedPosition);
    ExpectNear(x->GetTransform().LocalPosition(), c.expectedLocalPosition);
    ExpectNear(x->GetTransform().LossyScale(), c.expectedLossyScale);
    // Checked only when the world pose stays; otherwise the object takes on the parent's quarter
    // turn.
    if (c.worldPositionStays) ExpectSameRotation(x->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));

    // And back to the roots of the scene, keeping the world pose.
    const glm::vec3 before = x->GetTransform().Position();
    // Leaves out the second argument, and the position check below relies on the default keeping
    // the world pose.
    x->GetTransform().SetParent(nullptr);
    EXPECT_EQ(x->Parent(), nullptr);
    // An object returning to the roots goes to the last place. The size is read afresh because the
    // object from the first pass is still among the roots in the second.
    EXPECT_EQ(x->GetTransform().SiblingIndex(), world.ActiveScene()->RootObjects().size() - 1);
    ExpectNear(x->GetTransform().Position(), before);
  }
}

TEST_F(TransformHierarchy, ACycleIsRefusedWithAnErrorAndNothingMoves) {
  engine::SceneObject* grandchild = world.CreateObject("Grandchild", child);
  struct Case {
    const char* name;
    engine::SceneObject* newParent;
  };
  // Covers a direct child, a deeper descendant and the object itself, which all get the same error
  // text with a different name at the end.
  const Case cases[] = {{"its child", child}, {"its grandchild", grandchild}, {"itself", parent}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that an error from one case cannot satisfy the check of the
    // next.
    engine::LogCapture log;
    // The child's world position depends on the parent's transform, so it would reveal a change to
    // either.
    const glm::vec3 before = C().Position();
    P().SetParent(&c.newParent->GetTransform());
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Error,
        "Transform::SetParent(): Parent cannot become a child of its own descendant " + c.newParent->Name()));
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(grandchild->Parent(), child);
    ExpectNear(C().Position(), before);
  }
}

TEST_F(TransformHierarchy, AnObjectCannotLeaveItsWorldBySetParent) {
  // A child of a detached hierarchy has no scene to be a root of; a world object cannot go under an
  // object that is in no scene (it would leave the world with its components still running).
  auto detached = std::make_unique<engine::SceneObject>("Loose");
  // AddChild takes over the unique_ptr, so the raw pointer is good only as long as the detached
  // parent lives.
  engine::SceneObject* looseChild = detached->AddChild(std::make_unique<engine::SceneObject>("LooseChild"));
  {
    // Each attempt has its own scope and capture, so each must log its own error.
    engine::LogCapture log;
    looseChild->GetTransform().SetParent(nullptr);
    EXPECT_EQ(looseChild->Parent(), detached.get());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Transform::SetParent(): LooseChild"));
  }
  {
    engine::LogCapture log;
    C().SetParent(&detached->GetTransform());
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(child->GetScene(), world.ActiveScene());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Transform::SetParent(): Child"));
  }
  // The detached tree is destroyed before a frame runs, so a link left behind by the refused move
  // would point at a dead object during that frame.
  detached.reset();
  world.RunFrame();
}

TEST_F(TransformHierarchy, MovingUnderAnInactiveParentDeactivatesTheObject) {
  engine::SceneObject* sleeper = world.CreateObject("Sleeper");
  sleeper->SetActive(false);
  CallLog::Clear();
  // The child is active at this point, so OnCreate and OnEnable are recorded right away, without a
  // frame being run. The move then adds only OnDisable.
  child->AddComponent<coretest::Recorder>();
  C().SetParent(&sleeper->GetTransform());
  EXPECT_FALSE(child->ActiveInHierarchy());
  // The object's own flag stays set; only its state in the hierarchy follows the inactive parent.
  EXPECT_TRUE(child->ActiveSelf());
  const std::vector<std::string> expected = {"Child.OnCreate", "Child.OnEnable", "Child.OnDisable"};
  EXPECT_EQ(CallLog::Take(), expected);
}

TEST_F(TransformHierarchy, ChildrenKeepTheirOrderAndSiblingIndexMovesThem) {
  // Reads the children anew on each call, so the same lambda shows the order after every change.
  auto names = [this] {
    std::vector<std::string> n;
    for (std::size_t i = 0; i < P().ChildCount(); ++i) n.push_back(P().GetChild(i).Owner().Name());
    return n;
  };
  world.CreateObject("B", parent);
  engine::SceneObject* c = world.CreateObject("C", parent);
  EXPECT_EQ(names(), (std::vector<std::string>{"Child", "B", "C"}));
  EXPECT_EQ(c->GetTransform().SiblingIndex(), 2u);

  // Moving C to the front shifts Child and B back one place each and keeps their order.
  c->GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"C", "Child", "B"}));
  C().SetSiblingIndex(99);  // past the end: the last place
  EXPECT_EQ(names(), (std::vector<std::string>{"C", "B", "Child"}));
  EXPECT_EQ(C().SiblingIndex(), 2u);

  EXPECT_TRUE(C().IsChildOf(P()));
  EXPECT_FALSE(P().IsChildOf(C()));
  // Compares addresses: the root must be the parent's transform itself, not one with equal values.
  EXPECT_EQ(&C().Root(), &P());
  // The parent is the only root created in this test, so its index is 0.
  EXPECT_EQ(P().SiblingIndex(), 0u) << "a root's place among the scene's roots";
}

}  // namespace
