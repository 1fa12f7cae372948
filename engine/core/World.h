// The world: loaded scenes, the clock, and the frame loop.
//
// One world runs the game; tests make one per test. The world that was made first (or made current
// with MakeCurrent) is the one that the free functions Time::..., Instantiate and Destroy act on.
// While a world runs its frame or its objects' callbacks (creation, enable, disable, destruction,
// pause, quit) it is current, so those callbacks reach their own world's services even when code
// outside made another world current; afterwards the previous world is current again.
// RunFrame() is the only place that calls the per-frame hooks; its steps are listed there, once.
// Engine packages (physics, rendering, tweens, particles) join the frame through stage hooks
// instead of being known here. Each package has a stage of its own, so the order of their work is
// the order of the stages below, whatever order the packages' services were made in; hooks that
// share a stage (tests, tools) run in the order added. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

class Template;
class RoutineScheduler;

/// The points of the frame where packages run their own work, in frame order.
enum class FrameStage {
  Input,        // the platform's events become this frame's input state (InputState)
  UiInput,      // canvases lay out and turn fingers into button presses (UiRunner)
  Touch,        // fingers become rays, selections and taps of objects (Touch)
  PhysicsStep,  // once per fixed step, after the components' OnPhysicsStep: the physics world steps
  Tweens,       // after the routines: tweens and sequences move (TweenRunner)
  Particles,    // particle systems step and hand out their hits (ParticleRunner)
  Animators,    // animators pose their hierarchies (AnimatorRunner)
  SceneLoads,   // background scene loads build their next slice (SceneLoads)
  Cameras,      // after OnLateUpdate: cameras go where their targets ended up (CameraBrainRunner)
  Audio,        // the frame's sounds are mixed for the length of the frame (AudioRunner)
  Render,       // draw (Renderer)
  Count
};

/// Per-world state of an engine package (the physics world, the renderer's caches, the input
/// state). Made on first use by World::Service<T>() from the world, destroyed after every object of
/// the world is gone, in the reverse order of making.
class WorldService {
 public:
  virtual ~WorldService() = default;
  /// The application was paused (true) or resumed (false); called after the components heard it.
  virtual void OnAppPause(bool /*paused*/) {}
};

/// Which objects a lookup of every object of a class searches.
enum class FindMode {
  ActiveOnly,       // objects active in the hierarchy of loaded scenes
  IncludeInactive,  // every object of loaded scenes
};

class World {
 public:
  explicit World(Clock::Mode clock = Clock::Mode::FixedStep);
  /// Destroys every object, with their OnDisable and OnDestroy callbacks.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world the free functions act on (null when there is none).
  static World* Current();
  void MakeCurrent();

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }

  // Scenes.
  /// Makes an empty scene and makes it active.
  Scene& CreateScene(std::string name);
  /// Adds a loaded scene made of these roots and runs their creation callbacks. With `single`,
  /// every other scene (but the one of objects that survive loads) is unloaded first. When called
  /// during a frame the change happens at the end of that frame.
  void AddScene(std::string name, std::vector<std::unique_ptr<SceneObject>> roots, bool single = true);
  /// Destroys a scene's objects and removes it (at the end of the frame when called during one).
  void UnloadScene(const std::string& name);
  /// The scene new objects go to (null before the first scene).
  Scene* ActiveScene() const { return activeScene_; }
  Scene* FindScene(const std::string& name) const;
  Scene& PersistentScene() { return *persistent_; }
  /// The loaded scenes, the persistent one first. The list changes as scenes load and unload.
  const std::vector<Scene*>& Scenes() const { return sceneList_; }

  // Objects.
  /// A new empty object, as a root of the active scene or as the last child of `parent`.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Copies an object or a template's root with its hierarchy; references inside the copied
  /// hierarchy point into the copy. The copy goes under `parent` (or the active scene) and is
  /// created at once. Position and rotation are world values when given.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                           SceneObject* parent = nullptr);
  SceneObject* Instantiate(const Template& original, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const Template& original, glm::vec3 position, glm::quat rotation,
                           SceneObject* parent = nullptr);
  /// Queues an object or a component for deletion at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  /// Moves the object's root into the scene of objects that survive scene loads.
  void MarkSurvivesSceneLoads(SceneObject& object);

  /// Every component of class T in the loaded scenes, in hierarchy order.
  template <class T>
  std::vector<T*> FindComponents(FindMode mode = FindMode::ActiveOnly) const;
  /// The same into `found` (cleared first), which keeps its storage from call to call.
  template <class T>
  void FindComponents(std::vector<T*>& found, FindMode mode = FindMode::ActiveOnly) const;
  /// A number that changes whenever what a lookup of components can find changes: objects enter,
  /// leave or move in the hierarchy, turn active or inactive, gain or lose components. A list found
  /// once stays right while the number stays the same (see ComponentCache.h).
  std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }
  /// The first object with this name in the loaded scenes (active ones only), or null.
  SceneObject* FindObject(std::string_view name) const;

  // The frame.
  /// Runs one frame: the clock advances by one frame (FixedStep: 1 / target frame rate).
  void RunFrame();
  /// Runs one frame of an explicit length in seconds.
  void RunFrame(double unscaledDelta);
  /// Adds work at a stage of the frame; hooks of one stage run in the order added.
  int AddStageHook(FrameStage stage, std::function<void()> hook);
  void RemoveStageHook(int token);
  /// True while RunFrame is running.
  bool InFrame() const { return inFrame_; }
  /// Runs `action` at the end of the current frame (at once outside a frame).
  void AtEndOfFrame(std::function<void()> action);

  void SendAppPause(bool paused);
  void SendAppQuit();

  RoutineScheduler& Routines() { return *routines_; }

  /// The world's service of class T (derived from WorldService, constructible from World&), made on
  /// first use. Lives until the world's objects are all destroyed.
  template <class T>
  T& Service();
  /// The world's service of class T if it has been made, else null.
  template <class T>
  T* FindService() const;

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  // Versions are unique in the process, so no two worlds ever share one.
  void HierarchyChanged() { hierarchyVersion_ = ++lastHierarchyVersion_; }
  // Lifecycle plumbing used by SceneObject and Component.
  // Brings the components below `root` in line with active-in-hierarchy: disables, creates, enables.
  void SyncHierarchy(SceneObject& root);
  void SyncHierarchies(const std::vector<SceneObject*>& roots);
  void CreateComponent(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c, bool stopRoutines);
  void DeleteObjectNow(SceneObject& object);
  void DeleteComponentNow(Component& component);
  void FlushDestroyQueue();
  void RunEndOfFrameActions();
  void UnloadSceneNow(Scene& scene);
  void RunStage(FrameStage stage);
  template <class Hook>
  void ForEachLive(Hook hook);
  void CompactLive();
  void PlaceCopy(std::unique_ptr<SceneObject> object, SceneObject* parent);
  void PlaceDetached(std::unique_ptr<SceneObject> copy, SceneObject* parent,
                     std::optional<std::pair<glm::vec3, glm::quat>> pose);

  Clock clock_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::vector<Scene*> sceneList_;  // the persistent scene, then scenes_
  Scene* activeScene_ = nullptr;
  std::uint64_t hierarchyVersion_ = 0;
  static inline std::uint64_t lastHierarchyVersion_ = 0;
  std::vector<Component*> live_;  // enabled components, in enable order (null: removed)
  bool liveHasHoles_ = false;
  std::vector<Ref<Component>> startQueue_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<std::function<void()>> endOfFrame_;
  struct StageHook {
    int token;
    std::function<void()> run;
  };
  std::vector<StageHook> stageHooks_[static_cast<int>(FrameStage::Count)];
  struct RunningHooks {
    std::vector<int> tokens;  // reused by RunStage
    bool busy = false;
  };
  RunningHooks runningHooks_[static_cast<int>(FrameStage::Count)];
  int nextHookToken_ = 1;
  std::shared_ptr<RoutineScheduler> routines_;  // shared with the handles, weakly
  bool inFrame_ = false;
  struct ServiceSlot {
    const void* key;
    std::unique_ptr<WorldService> service;
  };
  std::vector<ServiceSlot> services_;  // in order of making
  template <class T>
  static const void* ServiceKey() {
    static const char key = 0;
    return &key;
  }
};

template <class T>
T* World::FindService() const {
  for (const ServiceSlot& slot : services_) {
    if (slot.key == ServiceKey<T>()) return static_cast<T*>(slot.service.get());
  }
  return nullptr;
}

template <class T>
T& World::Service() {
  static_assert(std::is_base_of_v<WorldService, T>, "a world service derives from WorldService");
  if (T* found = FindService<T>()) return *found;
  auto made = std::make_unique<T>(*this);
  T& service = *made;
  services_.push_back({ServiceKey<T>(), std::move(made)});
  return service;
}

template <class T>
std::vector<T*> World::FindComponents(FindMode mode) const {
  std::vector<T*> found;
  FindComponents(found, mode);
  return found;
}

template <class T>
void World::FindComponents(std::vector<T*>& found, FindMode mode) const {
  found.clear();
  for (Scene* scene : sceneList_) {
    for (const auto& root : scene->RootObjects()) {
      root->ForEachInHierarchy([&](SceneObject& o) {
        if (mode == FindMode::ActiveOnly && !o.ActiveInHierarchy()) return;
        o.AppendComponents(found);
      });
    }
  }
}

/// The current world's Instantiate and Destroy, for game code.
SceneObject* Instantiate(const Template& original, SceneObject* parent = nullptr);
SceneObject* Instantiate(const Template& original, glm::vec3 position, glm::quat rotation,
                         SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
void Destroy(SceneObject& object);
void Destroy(Component& component);

}  // namespace engine
