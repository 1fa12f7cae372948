/*
 * Ties a scene to its world; freeing the roots it owns needs the complete SceneObject.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(World& world, std::string name, bool persistent)
    : world_(world), name_(std::move(name)), persistent_(persistent) {}

Scene::~Scene() = default;

}  // namespace engine
