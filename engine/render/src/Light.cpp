/*
 * Exposes a light's settings to the type system and ties its enabled state to the renderer's list
 * of tracked lights. Main searches the current world instead and returns the first active, enabled
 * light, or null.
 */
#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& type) {
  type.Field("color", &Light::color);
  type.Field("intensity", &Light::intensity).Range(0.0f, 100.0f);
  type.Field("shadows", &Light::shadows);
  type.Field("shadowStrength", &Light::shadowStrength).Range(0.0f, 1.0f);
  type.Field("ambientColor", &Light::ambientColor);
}

void Light::OnEnable() { Owner().GetWorld()->Service<Renderer>().Track(*this); }

void Light::OnDisable() {
  // Looked up with FindService because the renderer may be gone before the light.
  if (Renderer* renderer = Owner().GetWorld()->FindService<Renderer>()) renderer->Untrack(*this);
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
