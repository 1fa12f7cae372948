/*
 * Fires camera shakes in a small scene and reads the result off the main camera's position.
 * ShakeRig builds the camera, a listening virtual camera and an inactive manager object. A test
 * adds sources, calls Start to wake the manager, which collects them by object name, then calls
 * Shake and steps the engine to let the impulse play. The order matters, since sources added after
 * Start are not found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cameras/CameraShakeTypes.h"
#include "base/cameras/SimpleCameraShakeManager.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/ImpulseChannel.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/ImpulseSource.h"
#include "engine/vcam/VirtualCamera.h"

namespace {

using Tovik::Base::SimpleCameraShakeManager;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The main camera shows a listening virtual camera at (0, 5, 0); the manager's object holds
// sources as children. Each source is a half-second bump of 1 m.
struct ShakeRig {
  engine::TestEngine engine;
  engine::SceneObject* real = nullptr;
  engine::VirtualCamera* vcam = nullptr;
  engine::SceneObject* managerObject = nullptr;

  ShakeRig() {
    Tovik::Base::RegisterCameraShakeTypes();
    real = engine.Create("Main Camera");
    real->AddComponent<engine::Camera>()->main = true;
    real->AddComponent<engine::CameraBrain>();
    engine::SceneObject* vcamObject = engine.Create("Vcam");
    vcamObject->GetTransform().SetPosition({0, 5, 0});
    vcam = vcamObject->AddComponent<engine::VirtualCamera>();
    vcamObject->AddComponent<engine::ImpulseListener>();
    engine.Step();
    managerObject = engine.Create("Shakes");
    managerObject->SetActive(false);  // sources first, then the manager's creation collects them
  }

  // Without a parent the source goes under the manager's object, where the manager looks for it.
  // The object's name becomes the shake's key.
  engine::ImpulseSource* AddSource(const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* object = engine.Create(name, parent ? parent : managerObject);
    auto* source = object->AddComponent<engine::ImpulseSource>();
    source->shape = engine::ImpulseShape::Bump;
    source->amplitude = 1.0f;
    source->duration = 0.5f;
    return source;
  }

  // Activating the object is what makes the new manager collect, so add the sources a test needs
  // before calling this.
  SimpleCameraShakeManager* Start() {
    auto* manager = managerObject->AddComponent<SimpleCameraShakeManager>();
    managerObject->SetActive(true);
    return manager;
  }

  glm::vec3 Shown() const { return real->GetTransform().Position(); }
  std::size_t Active() { return engine.GetWorld().Service<engine::ImpulseChannel>().ActiveCount(); }
};

TEST(CameraShakeSetUp, CollectsSourcesByNameInHierarchyOrderIncludingInactiveOnes) {
  ShakeRig rig;
  // Collected too, under the object's own name "Shakes", which makes four entries with Hit, Quake
  // and the nested Deep.
  rig.managerObject->AddComponent<engine::ImpulseSource>();  // on the manager's own object
  engine::ImpulseSource* hit = rig.AddSource("Hit");
  engine::ImpulseSource* quake = rig.AddSource("Quake");
  engine::ImpulseSource* deep = rig.AddSource("Deep", &quake->Owner());
  hit->Owner().SetActive(false);
  SimpleCameraShakeManager* manager = rig.Start();

  EXPECT_EQ(manager->GetCamera(), engine::Camera::Main());
  ASSERT_EQ(manager->Shakes().size(), 4u);
  EXPECT_TRUE(manager->Shakes().contains("Shakes"));
  EXPECT_EQ(manager->Shakes().at("Hit").Get(), hit);
  EXPECT_EQ(manager->Shakes().at("Deep").Get(), deep);
  EXPECT_TRUE(rig.engine.Errors().empty());
}

// Walking Hit, Quake, Hit, the manager stops at the repeat: two entries stay, the first Hit is
// kept, and Late is never reached although its name is free. The camera is still set, and one
// error is logged.
TEST(CameraShakeSetUp, DuplicateNameStopsCollectingAtTheSecondSource) {
  ShakeRig rig;
  engine::ImpulseSource* first = rig.AddSource("Hit");
  rig.AddSource("Quake");
  rig.AddSource("Hit");
  rig.AddSource("Late");
  SimpleCameraShakeManager* manager = rig.Start();

  EXPECT_EQ(manager->Shakes().size(), 2u);
  EXPECT_EQ(manager->Shakes().at("Hit").Get(), first);
  EXPECT_FALSE(manager->Shakes().contains("Late"));
  EXPECT_NE(manager->GetCamera(), nullptr);
  ASSERT_EQ(rig.engine.Errors().size(), 1u);
  EXPECT_NE(rig.engine.Errors()[0].find("SimpleCameraShakeManager::OnAwake(): a second impulse source"),
            std::string::npos);
}

TEST(CameraShakeSetUp, SourcesAddedLaterAreNotRegistered) {
  ShakeRig rig;
  SimpleCameraShakeManager* manager = rig.Start();
  rig.AddSource("Later");
  EXPECT_TRUE(manager->Shakes().empty());
}

TEST(CameraShakeFiring, ShakeMovesTheListeningCameraDownAndDiesOut) {
  ShakeRig rig;
  rig.AddSource("Hit")->Owner().SetActive(false);  // an inactive source fires as well
  SimpleCameraShakeManager* manager = rig.Start();
  manager->Shake("Hit");
  // 15 steps at 60 a second are 0.25 s, half of the bump, when the camera stands 1 below its
  // height of 5. The next 16 steps go one past the bump's end at step 30.
  rig.engine.Step(15);  // the bump's peak
  ExpectNear(rig.Shown(), {0, 4, 0});
  rig.engine.Step(16);
  ExpectNear(rig.Shown(), {0, 5, 0});
  EXPECT_EQ(rig.Active(), 0u);
}

TEST(CameraShakeFiring, ShakeTwiceStartsTwoImpulses) {
  ShakeRig rig;
  rig.AddSource("Hit");
  SimpleCameraShakeManager* manager = rig.Start();
  manager->Shake("Hit");
  manager->Shake("Hit");
  EXPECT_EQ(rig.Active(), 2u);
  rig.engine.Step(15);
  // Impulses add up: 5 - 1 - 1 = 3.
  ExpectNear(rig.Shown(), {0, 3, 0});
}

TEST(CameraShakeFiring, DirectionIsTheCamerasDownAtTheMomentOfTheCall) {
  ShakeRig rig;
  rig.AddSource("Hit");
  SimpleCameraShakeManager* manager = rig.Start();
  // Rolled a quarter turn: the camera's up is the world's -x, so its down is +x.
  rig.vcam->GetTransform().SetRotation(engine::Math::FromEuler({0, 0, 90}));
  // The turn has to reach the main camera before Shake is called, as the direction is taken at
  // that moment; the bump then moves it 1 along +x.
  rig.engine.Step();
  manager->Shake("Hit");
  rig.engine.Step(15);
  ExpectNear(rig.Shown(), {1, 5, 0});
}

TEST(CameraShakeFiring, UnknownKeyDoesNothingSilently) {
  ShakeRig rig;
  rig.AddSource("Hit");
  SimpleCameraShakeManager* manager = rig.Start();
  // Drops lines logged during setup, so the last check sees only what Shake logs. The key differs
  // from "Hit" by case alone.
  rig.engine.Log().Clear();
  manager->Shake("hit");
  EXPECT_EQ(rig.Active(), 0u);
  EXPECT_TRUE(rig.engine.Log().Lines().empty());
}

TEST(CameraShakeFiring, DestroyedSourceIsSkippedWithAWarning) {
  ShakeRig rig;
  engine::ImpulseSource* hit = rig.AddSource("Hit");
  SimpleCameraShakeManager* manager = rig.Start();
  hit->Owner().Destroy();
  // Lets the destruction take effect. The manager still knows the key afterwards: an unknown one
  // would be ignored silently, without the warning expected below.
  rig.engine.Step();
  manager->Shake("Hit");
  EXPECT_EQ(rig.Active(), 0u);
  EXPECT_TRUE(rig.engine.Log().Contains(engine::LogLevel::Warning, "SimpleCameraShakeManager::Shake()"));
}

}  // namespace
