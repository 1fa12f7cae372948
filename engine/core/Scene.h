// A scene: a named set of root objects, loaded and unloaded as one.
//
// The world holds the loaded scenes, one of which is active (new objects made by code go there),
// plus one scene of objects that survive scene loads. Unloading a scene destroys its objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

class Scene {
 public:
  Scene(World& world, std::string name, bool persistent);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  World& GetWorld() const { return world_; }
  const std::vector<std::unique_ptr<SceneObject>>& RootObjects() const { return roots_; }
  /// True for the world's scene of objects that survive scene loads.
  bool IsPersistent() const { return persistent_; }

 private:
  friend class World;
  friend class SceneObject;
  friend class Transform;

  World& world_;
  std::string name_;
  bool persistent_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
