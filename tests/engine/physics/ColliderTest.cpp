// Colliders: which body they belong to, compound bodies made of children, scale, and mesh hulls.
#include <gtest/gtest.h>

#include "engine/mesh/MeshSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using physicstest::ExpectNear;

// A mesh source whose mesh the test sets directly. It gives null until then, so set the mesh
// before adding a MeshCollider, which builds its shape as soon as it is added to an active object.
class ShapeSource final : public engine::MeshSource {
  M3D_TYPE(ShapeSource, engine::MeshSource)

 public:
  std::shared_ptr<engine::Mesh> SourceMesh() const override { return mesh; }
  std::shared_ptr<engine::Mesh> mesh;
};

// Adds a vertical probe to the shared physics scene. Most tests measure a collider by where this
// ray meets it, rather than by reading its settings back.
class Colliders : public physicstest::PhysicsScene {
 protected:
  /// What a ray straight down at x, z meets first.
  engine::RayHit DownAt(float x, float z) {
    // The cast's own result is dropped, so callers recognise a miss by a null collider. Starting
    // at y = 50 makes the hit distance 50 minus the height of the surface.
    engine::RayHit hit;
    Physics().RayCast({{x, 50.0f, z}, {0.0f, -1.0f, 0.0f}}, hit);
    return hit;
  }
};

TEST_F(Colliders, CollidersOfChildrenActAsOneBodyAndMoveToTheNextBodyUpWhenItGoes) {
  Floor();
  engine::SceneObject* cart = engine.Create("Cart");
  auto* cartBody = cart->AddComponent<engine::RigidBody>();
  // The cart has no collider of its own to land on, so gravity would carry it away while the wagon
  // settles.
  cartBody->SetUseGravity(false);
  engine::SceneObject* wagon = engine.Create("Wagon", cart);
  wagon->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
  auto* wagonBody = wagon->AddComponent<engine::RigidBody>();
  engine::SceneObject* left = engine.Create("Left", wagon);
  left->GetTransform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
  auto* leftBox = left->AddComponent<engine::BoxCollider>();
  engine::SceneObject* right = engine.Create("Right", wagon);
  right->GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
  auto* rightBox = right->AddComponent<engine::BoxCollider>();

  // With bodies on both the wagon and the cart above it, the nearest one going up owns the
  // colliders.
  EXPECT_EQ(leftBox->AttachedBody(), wagonBody);
  EXPECT_EQ(rightBox->AttachedBody(), wagonBody);
  EXPECT_EQ(DownAt(2.0f, 0.0f).body, wagonBody);
  // The boxes start at y = 3 and rest with their centres at 0.5, half their height. A fall of 2.5
  // m takes about 0.7 s, which leaves plenty of time to settle.
  engine.StepSeconds(3.0);
  // The two boxes landed as one rigid piece: both rest on the floor, still 4 m apart.
  ExpectNear(left->GetTransform().Position(), {-2.0f, 0.5f, 0.0f}, 0.05f);
  ExpectNear(right->GetTransform().Position(), {2.0f, 0.5f, 0.0f}, 0.05f);
  EXPECT_NEAR(wagon->GetTransform().Position().y, 0.5f, 0.05f);

  // Only the body component goes; the wagon object and its boxes stay, so the search for a body
  // continues up to the cart.
  engine::Destroy(*wagonBody);
  engine.Step();
  EXPECT_EQ(leftBox->AttachedBody(), cartBody);
  EXPECT_EQ(rightBox->AttachedBody(), cartBody);
  engine::RayHit hit = DownAt(-2.0f, 0.0f);
  EXPECT_EQ(hit.collider, leftBox);
  EXPECT_EQ(hit.body, cartBody);

  cart->GetComponent<engine::RigidBody>()->SetEnabled(false);
  // There is no step between switching the body off and this check: the colliders must be handed
  // over at once. They stay solid for rays but report no body.
  EXPECT_EQ(leftBox->AttachedBody(), nullptr) << "no body left above: static";
  EXPECT_EQ(DownAt(-2.0f, 0.0f).collider, leftBox);
  EXPECT_EQ(DownAt(-2.0f, 0.0f).body, nullptr);
  cartBody->SetEnabled(true);
  EXPECT_EQ(leftBox->AttachedBody(), cartBody) << "a body enabled again takes its colliders back";
}

TEST_F(Colliders, AColliderListedBeforeItsBodyOnTheObjectStillJoinsIt) {
  engine::SceneObject* crate = engine.Create("Crate");
  auto* box = crate->AddComponent<engine::BoxCollider>();
  // The collider first stands alone as a static one, and adding the body must claim it without a
  // step.
  EXPECT_EQ(box->AttachedBody(), nullptr);
  auto* body = crate->AddComponent<engine::RigidBody>();
  EXPECT_EQ(box->AttachedBody(), body);
}

TEST_F(Colliders, SizesFollowTheObjectsScaleAndCentre) {
  struct Case {
    const char* name;
    glm::vec3 scale;
    glm::vec3 center;
    float expectedTop;
  };
  // The top is (centre + 0.5) times the scale along y. For the last case that is (1 + 0.5) * 2 =
  // 3, which shows that the centre is scaled along with the size.
  const Case cases[] = {
      {"unit box", {1, 1, 1}, {0, 0, 0}, 0.5f},
      {"scaled box", {1, 3, 1}, {0, 0, 0}, 1.5f},
      {"centre moved by scale", {1, 2, 1}, {0, 1, 0}, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* box = engine.Create("Box");
    box->GetTransform().SetLocalScale(c.scale);
    box->AddComponent<engine::BoxCollider>()->SetCenter(c.center);
    engine::RayHit hit = DownAt(0.0f, 0.0f);
    EXPECT_NEAR(hit.point.y, c.expectedTop, 1e-3f);
    ExpectNear(hit.normal, {0.0f, 1.0f, 0.0f}, 1e-4f);
    EXPECT_NEAR(hit.distance, 50.0f - c.expectedTop, 1e-3f);
    // Each case puts its box at the origin, so the last one must be gone before the next ray, or
    // the taller of the two would be hit.
    box->Destroy();
    engine.Step();
  }
}

TEST_F(Colliders, SphereAndCapsuleReachAsFarAsTheirMeasures) {
  engine::SceneObject* ball = engine.Create("Ball");
  ball->GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
  ball->AddComponent<engine::SphereCollider>()->SetRadius(0.75f);
  engine::SceneObject* pill = engine.Create("Pill");
  pill->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
  auto* capsule = pill->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.25f);
  // The height counts the round caps: 2 m in all puts the top at 1, not at 1 plus the radius.
  capsule->SetHeight(2.0f);
  EXPECT_NEAR(DownAt(-3.0f, 0.0f).point.y, 0.75f, 1e-3f);
  EXPECT_NEAR(DownAt(3.0f, 0.0f).point.y, 1.0f, 1e-3f);
  capsule->SetDirection(engine::CapsuleAxis::X);
  EXPECT_NEAR(DownAt(3.0f, 0.0f).point.y, 0.25f, 1e-3f);
  // Lying along x, the capsule's cap is centred at 3 + 1 - 0.25 = 3.75. At x = 3.9 the ray is 0.15
  // off that centre, so it meets the cap at sqrt(0.25² - 0.15²) = 0.2.
  EXPECT_NEAR(DownAt(3.9f, 0.0f).point.y, 0.2f, 1e-3f) << "the cap ends at x = 4";
}

TEST_F(Colliders, AMeshColliderOnAProceduralShapeIsThatPrimitiveAndReachesAsFarAsTheMesh) {
  struct Case {
    const char* name;
    engine::MeshShape shape;
    glm::vec3 scale;
    engine::MeshColliderShape expected;
    float top;  // where a ray down the middle meets it
  };
  // A primitive is kept only while the scale leaves it one. A sphere needs equal scale on all axes
  // and a cone equal x and z, so the squashed sphere and the stretched cone turn into hulls. A
  // cylinder scaled only in height is still a cylinder.
  const Case cases[] = {
      {"box", engine::MeshShape::Box, {1, 1, 1}, engine::MeshColliderShape::Box, 0.5f},
      {"rounded box", engine::MeshShape::RoundedBox, {1, 2, 1}, engine::MeshColliderShape::Box, 1.0f},
      {"sphere", engine::MeshShape::Sphere, {2, 2, 2}, engine::MeshColliderShape::Sphere, 1.0f},
      {"squashed sphere", engine::MeshShape::Sphere, {1, 0.5f, 1}, engine::MeshColliderShape::Hull, 0.25f},
      {"capsule", engine::MeshShape::Capsule, {1, 1, 1}, engine::MeshColliderShape::Capsule, 0.5f},
      {"cylinder", engine::MeshShape::Cylinder, {1, 3, 1}, engine::MeshColliderShape::Cylinder, 1.5f},
      {"cone", engine::MeshShape::Cone, {1, 1, 1}, engine::MeshColliderShape::Cone, 0.5f},
      {"stretched cone", engine::MeshShape::Cone, {2, 1, 1}, engine::MeshColliderShape::Hull, 0.5f},
      {"torus", engine::MeshShape::Torus, {1, 1, 1}, engine::MeshColliderShape::Hull, 0.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* thing = engine.Create(c.name);
    thing->GetTransform().SetLocalScale(c.scale);
    auto* source = thing->AddComponent<ShapeSource>();
    // Set before the collider is added, since the shape is read straight afterwards with no
    // rebuild in between.
    source->mesh = engine::Mesh::MakeShape(c.shape);
    auto* collider = thing->AddComponent<engine::MeshCollider>();
    EXPECT_EQ(collider->BuiltShape(), c.expected);
    // A hull fills the hole of the torus, so even the ray down its middle meets something, at the
    // height of the tube's top. The tolerance leaves room for hulls that only approximate the
    // mesh.
    EXPECT_NEAR(DownAt(0.0f, 0.0f).point.y, c.top, 0.02f);
    if (c.expected == engine::MeshColliderShape::Hull) {
      // Four points are the fewest that can enclose a volume, so a hull of a round shape must have
      // more.
      EXPECT_GT(collider->HullPointCount(), 4);
      EXPECT_LE(collider->HullPointCount(), engine::MeshCollider::kMaxHullPoints + 20);
    }
    thing->Destroy();
    engine.Step();
  }
}

TEST_F(Colliders, AMeshColliderTakesItsOwnMeshOverTheObjectsMeshSource) {
  engine::SceneObject* rock = engine.Create("Rock");
  auto* source = rock->AddComponent<ShapeSource>();
  source->mesh = engine::Mesh::MakeShape(engine::MeshShape::Torus);
  auto* collider = rock->AddComponent<engine::MeshCollider>();
  EXPECT_EQ(collider->BuiltShape(), engine::MeshColliderShape::Hull);
  // Setting a mesh rebuilds the shape at once. The 2 m box has its top at 1, far above the flat
  // ring it replaces, so the ray's height tells which mesh was used.
  collider->SetMesh(engine::Mesh::MakeShape(engine::MeshShape::Box, {2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(collider->BuiltShape(), engine::MeshColliderShape::Box);
  EXPECT_NEAR(DownAt(0.9f, 0.9f).point.y, 1.0f, 0.02f) << "its own mesh wins";
}

TEST_F(Colliders, AMeshWhoseGeometryWasReplacedIsAHullOfItsNewGeometry) {
  auto mesh = engine::Mesh::MakeShape(engine::MeshShape::Sphere);
  // A tall box's corners in place of the sphere's triangles: the shape field no longer tells.
  std::vector<engine::MeshVertex> corners;
  // The bits of i pick the signs: bit 0 for x, bit 1 for y and bit 2 for z. For example, i = 3
  // gives (0.5, 2, -0.5), and the eight values cover all corners.
  for (int i = 0; i < 8; ++i)
    corners.push_back({{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 2.0f : -2.0f, (i & 4) ? 0.5f : -0.5f}});
  // The single triangle uses three of the corners, yet the hull below must have eight points: it
  // is made from all vertices, not just the indexed ones.
  mesh->SetGeometry(corners, {0, 1, 2});
  engine::SceneObject* post = engine.Create("Post");
  auto* collider = post->AddComponent<engine::MeshCollider>();
  collider->SetMesh(mesh);
  EXPECT_EQ(collider->BuiltShape(), engine::MeshColliderShape::Hull);
  EXPECT_EQ(collider->HullPointCount(), 8);
  EXPECT_NEAR(DownAt(0.0f, 0.0f).point.y, 2.0f, 1e-3f) << "the margin lies inside the hull";
}

TEST_F(Colliders, OneHullServesEveryColliderOfAMeshAndScaleAndIsNeverBuiltAgain) {
  auto torus = engine::Mesh::MakeShape(engine::MeshShape::Torus);
  // The ring stays inactive until position, scale, mesh and body are all set. On an active object
  // the collider would try to build before it had a mesh, and the hull counts below depend on what
  // gets built.
  auto makeRing = [&](glm::vec3 position, float scale) {
    engine::SceneObject* ring = engine.Create("Ring");
    ring->SetActive(false);
    ring->GetTransform().SetPosition(position);
    ring->GetTransform().SetLocalScale(glm::vec3(scale));
    ring->AddComponent<engine::MeshCollider>()->SetMesh(torus);
    ring->AddComponent<engine::RigidBody>();
    ring->SetActive(true);
    return ring;
  };
  std::vector<engine::SceneObject*> rings;
  for (int i = 0; i < 5; ++i) rings.push_back(makeRing({i * 2.0f, 1.0f, 0.0f}, 1.0f));
  // The count runs over the whole life of the scene, so each later check adds to this one: 1 for
  // the shared scale, 2 with the doubled ring, 3 after the geometry changes.
  EXPECT_EQ(Physics().HullsBuilt(), 1u);
  makeRing({0.0f, 1.0f, 5.0f}, 2.0f);
  EXPECT_EQ(Physics().HullsBuilt(), 2u) << "another scale is another hull";

  // Switching colliders off and on, and copying an object, build nothing.
  for (engine::SceneObject* ring : rings) ring->GetComponent<engine::MeshCollider>()->SetEnabled(false);
  for (engine::SceneObject* ring : rings) ring->GetComponent<engine::MeshCollider>()->SetEnabled(true);
  // The copy gets no rotation (the quaternion's w comes first) and stands at z = -5, away from the
  // other rings, so the ray there can only meet the copy.
  engine.GetWorld().Instantiate(*rings[0], {0.0f, 1.0f, -5.0f}, glm::quat(1, 0, 0, 0));
  engine.Step();
  EXPECT_EQ(Physics().HullsBuilt(), 2u);
  EXPECT_NE(DownAt(0.0f, -5.0f).collider, nullptr) << "the copy is solid";
  // Ring 1 is centred at x = 2 and the ray passes 0.3 beside it, through the ring itself. The hit
  // must name that collider although five of them use the same hull.
  EXPECT_EQ(DownAt(2.3f, 0.0f).collider, rings[1]->GetComponent<engine::MeshCollider>())
      << "a shared shape still tells which collider was hit";

  // A change of the mesh's geometry is a new hull.
  torus->tubeRadius = 0.2f;
  torus->Build();
  // Only this ring is asked to rebuild, so the count rises by exactly one.
  rings[0]->GetComponent<engine::MeshCollider>()->RebuildShape();
  EXPECT_EQ(Physics().HullsBuilt(), 3u);
}

TEST_F(Colliders, AMeshColliderWithoutAMeshWarnsAndIsNoShape) {
  engine::SceneObject* nothing = engine.Create("Nothing");
  auto* hull = nothing->AddComponent<engine::MeshCollider>();
  // "Nothing" in the message is the object's name. The warning comes from adding the component,
  // before any step or query.
  EXPECT_TRUE(
      engine.Log().Contains(engine::LogLevel::Warning, "MeshCollider::BuildShape(): Nothing has no mesh"));
  // A collider without a shape stays on its object but has no points and is passed by rays.
  EXPECT_EQ(hull->HullPointCount(), 0);
  EXPECT_EQ(DownAt(0.0f, 0.0f).collider, nullptr);
}

TEST_F(Colliders, MovingAStaticColliderByCodeMovesItForQueries) {
  engine::SceneObject* wall = StaticBox("Wall", {0.0f, 0.0f, 0.0f});
  // No step follows the move, so queries must see the new place at once. The old place is checked
  // too, since a stale shape left behind would still be hit there.
  wall->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  EXPECT_EQ(DownAt(0.0f, 0.0f).collider, nullptr);
  EXPECT_NE(DownAt(10.0f, 0.0f).collider, nullptr);
}

}  // namespace
