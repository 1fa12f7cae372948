/*
 * Fires impulses from a source and reads how far they push the real camera. A push travels from
 * the source through the world's ImpulseChannel to the listener on the live virtual camera, and
 * the brain then shows the shaken pose. The virtual camera stays at the origin, so the shown
 * position is the push itself. Every impulse is fired before the steps that let it play.
 */
#include <gtest/gtest.h>

#include "VcamScene.h"
#include "engine/vcam/ImpulseChannel.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/ImpulseSignal.h"
#include "engine/vcam/ImpulseSource.h"

namespace {

using vcam_test::ExpectNear;
using vcam_test::VcamScene;

TEST(ImpulseSignalShape, StartsAndEndsAtRest) {
  struct Case {
    const char* name;
    engine::ImpulseShape shape;
    float time;
    float expected;
  } const cases[] = {
      {"bump at its start", engine::ImpulseShape::Bump, 0.0f, 0.0f},
      {"bump at its peak", engine::ImpulseShape::Bump, 0.5f, 1.0f},
      {"bump at its end", engine::ImpulseShape::Bump, 1.0f, 0.0f},
      {"bump after its end", engine::ImpulseShape::Bump, 3.0f, 0.0f},
      {"rumble a quarter period in, faded by a tenth", engine::ImpulseShape::Rumble, 0.1f, 0.9f},
      {"rumble three quarters in, faded by 0.3", engine::ImpulseShape::Rumble, 0.3f, -0.7f},
      {"rumble after its end", engine::ImpulseShape::Rumble, 1.5f, 0.0f},
      {"before the start", engine::ImpulseShape::Rumble, -0.1f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments after the shape are 2.5 cycles per second and a duration of one second. A
    // rumble's period is thus 0.4 s: at 0.1 s the wave is at +1 and faded to 0.9, at 0.3 s it is
    // at -1 and faded to 0.7, giving -0.7.
    EXPECT_NEAR(engine::EvaluateImpulse(c.shape, 2.5f, 1.0f, c.time), c.expected, 1e-5f);
  }
}

struct ShakeScene : VcamScene {
  engine::VirtualCamera* cam = nullptr;
  engine::ImpulseSource* source = nullptr;

  // A zero blend time keeps camera blends out of the measured positions.
  ShakeScene() : VcamScene(0.0f) {
    cam = AddCamera("Cam", {0, 0, 0});
    cam->Owner().AddComponent<engine::ImpulseListener>();
    source = engine.Create("Source")->AddComponent<engine::ImpulseSource>();
    source->shape = engine::ImpulseShape::Bump;
    source->amplitude = 2.0f;
    source->duration = 0.5f;
    engine.Step();
  }
};

TEST(ImpulseListening, ShakeMovesTheListeningCameraAndDiesOutAfterItsDuration) {
  ShakeScene s;
  s.source->GenerateImpulseAt({0, 0, 0}, {0, -1, 0});
  s.engine.Step(15);  // a quarter second: the peak of a half-second bump
  // The peak of the bump is 1, so the push is the given velocity times the amplitude of 2.
  ExpectNear(s.Shown(), {0, -2, 0}, 1e-3f);
  // 31 frames in total are about 0.517 s, just past the half second, so the channel must also have
  // dropped the impulse.
  s.engine.Step(16);
  ExpectNear(s.Shown(), {0, 0, 0});
  EXPECT_EQ(s.engine.GetWorld().Service<engine::ImpulseChannel>().ActiveCount(), 0u);
}

TEST(ImpulseListening, TwoImpulsesAddUp) {
  ShakeScene s;
  s.source->GenerateImpulseAt({0, 0, 0}, {1, 0, 0});
  s.source->GenerateImpulseAt({0, 0, 0}, {1, 0, 0});
  s.engine.Step(15);
  ExpectNear(s.Shown(), {4, 0, 0}, 1e-3f);
}

TEST(ImpulseListening, ReachFadesThePushWithDistance) {
  struct Case {
    const char* name;
    float reach;
    glm::vec3 origin;
    float expected;
  } const cases[] = {
      {"no reach: everywhere", 0.0f, {100, 0, 0}, 2.0f},
      {"at half the reach: half", 10.0f, {5, 0, 0}, 1.0f},
      {"beyond the reach: nothing", 10.0f, {12, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, since impulses add up and one still playing would spoil the next.
    ShakeScene s;
    s.source->reach = c.reach;
    s.source->GenerateImpulseAt(c.origin, {0, 1, 0});
    // The full push is 2; at distance 5 of a reach of 10 it is 2 * (1 - 5 / 10) = 1. A reach of 0
    // switches the fading off.
    s.engine.Step(15);
    EXPECT_NEAR(s.Shown().y, c.expected, 1e-3f);
  }
}

TEST(ImpulseListening, CameraWithoutListenerIgnoresImpulses) {
  ShakeScene s;
  s.engine.GetWorld().Destroy(*s.cam->Owner().GetComponent<engine::ImpulseListener>());
  // Lets the removal of the listener take effect before the impulse is fired.
  s.engine.Step();
  s.source->GenerateImpulseAt({0, 0, 0}, {0, 1, 0});
  s.engine.Step(15);
  ExpectNear(s.Shown(), {0, 0, 0});
}

TEST(ImpulseSourceFiring, SourceOnAnInactiveObjectStillFires) {
  ShakeScene s;
  s.source->Owner().SetActive(false);
  s.source->GenerateImpulseAt({0, 0, 0}, {0, 1, 0});
  s.engine.Step(15);
  EXPECT_NEAR(s.Shown().y, 2.0f, 1e-3f);
}

}  // namespace
