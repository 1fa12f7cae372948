// Scene loads over several frames: a scene file read, parsed and built in slices while the game
// goes on drawing, for loading screens.
//
//   engine::SceneLoad load = engine::LoadSceneAsync("Main");
//   while (load && !load.IsDone()) {
//     bar.SetFillAmount(load.Progress());
//     co_await engine::NextFrame();
//   }
//   // or simply: bool loaded = co_await load;
//
// LoadSceneAsync reads and parses scenes/<name>.json at once (so a missing or broken file is known
// to the caller: the handle is empty, with the error in the log), then builds the scene's root
// objects, with their children and components, a few roots per slice. The first slice runs inside
// the call, then one slice per frame in the world's animation stage; once every root is built the
// references by id are resolved and the scene is handed to the world, replacing every loaded scene
// (but the objects that survive loads) unless the load is additive. Built objects belong to no
// scene until then, so their components get no callbacks before the scene is complete. Done means
// the scene has been handed over: the world puts it in at once between frames, and at the end of
// the frame during one, when the scene that started the load goes (and a routine of its with it).
// Progress runs from 0 to 1 over the roots built, and reads 1 once done.
// The asset cache must outlive the loads it serves. The synchronous Assets::LoadScene stays as
// it is. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Assets;
class World;

namespace detail {
struct SceneLoadState;
}

/// A handle to one asynchronous scene load; shared, cheap to copy. Empty when the load could not
/// start.
class SceneLoad {
 public:
  SceneLoad() = default;
  explicit SceneLoad(std::shared_ptr<detail::SceneLoadState> state) : state_(std::move(state)) {}

  /// True when the load started (the scene file was found and parsed).
  explicit operator bool() const { return state_ != nullptr; }
  /// The scene's name, as given to LoadSceneAsync ("" for an empty handle).
  const std::string& Name() const;
  /// Share of the scene built, 0 to 1; 1 once done, 0 for an empty handle.
  float Progress() const;
  /// True once the scene has been handed to the world (see above).
  bool IsDone() const;
  /// True when the load ended without handing the scene over (its world went away first), and for
  /// an empty handle.
  bool Failed() const;

  /// The shared state (for the awaitable below).
  const std::shared_ptr<detail::SceneLoadState>& State() const { return state_; }

 private:
  std::shared_ptr<detail::SceneLoadState> state_;
};

/// Starts loading scenes/<name>.json into `world` from `assets`; an empty handle (with an error)
/// when the file is missing or not valid JSON. With `additive` the loaded scenes stay.
SceneLoad LoadSceneAsync(World& world, Assets& assets, std::string_view name, bool additive = false);
/// The same in the current world from the current asset cache (an empty handle, with an error,
/// when there is none).
SceneLoad LoadSceneAsync(std::string_view name, bool additive = false);

/// The names of the world's scene loads still building (not handed over yet), in order started.
std::vector<std::string> PendingSceneLoads(World& world);

/// How many root objects one slice of the world's scene loads builds (1 by default, at least 1).
void SetSceneLoadSliceSize(World& world, int rootsPerSlice);

/// The awaitable of a scene load: `co_await load` resumes once the load is done or has failed
/// (checked once per frame) and gives true when the scene was handed over. An empty handle or a
/// load already over resumes at once.
struct SceneLoadWait : detail::WaitAwaitable<SceneLoadWait> {
  explicit SceneLoadWait(SceneLoad load) : load(std::move(load)) {}
  bool await_ready() const noexcept { return !load || load.IsDone() || load.Failed(); }
  void Fill(RoutineWait& wait) const;
  bool await_resume() const noexcept { return load.IsDone(); }

  SceneLoad load;
};

/// `co_await load` waits for the load (see SceneLoadWait).
inline SceneLoadWait operator co_await(SceneLoad load) { return SceneLoadWait(std::move(load)); }

}  // namespace engine
