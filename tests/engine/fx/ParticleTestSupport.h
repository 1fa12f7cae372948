// Shared helpers of the particle tests: a system configured before it first enables.
#pragma once

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/testing/TestEngine.h"

namespace fxtest {

/// A system with no rate and no bursts, long-lived, motionless particles; `setup` changes it before
/// the object turns on (so a system that plays on creation plays with these values).
inline engine::ParticleSystem* MakeSystem(engine::TestEngine& engine,
                                          const std::function<void(engine::ParticleSystem&)>& setup,
                                          const char* name = "Fx") {
  engine::SceneObject* object = engine.Create(name);
  object->SetActive(false);
  auto* system = object->AddComponent<engine::ParticleSystem>();
  system->rateOverTime = 0.0f;
  system->startLifetime = engine::MinMaxFloat::Constant(100.0f);
  system->startSpeed = engine::MinMaxFloat::Constant(0.0f);
  system->duration = 1.0f;
  system->looping = false;
  setup(*system);
  object->SetActive(true);
  return system;
}

}  // namespace fxtest
