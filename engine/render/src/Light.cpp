#include "engine/render/Light.h"

#include "engine/core/World.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& type) {
  type.Field("color", &Light::color);
  type.Field("intensity", &Light::intensity).Range(0.0f, 100.0f);
  type.Field("shadows", &Light::shadows);
  type.Field("shadowStrength", &Light::shadowStrength).Range(0.0f, 1.0f);
  type.Field("ambientColor", &Light::ambientColor);
}

Light* Light::Main() {
  World* world = World::Current();
  if (!world) return nullptr;
  for (Light* light : world->FindComponents<Light>()) {
    if (light->IsActiveAndEnabled()) return light;
  }
  return nullptr;
}

}  // namespace engine
