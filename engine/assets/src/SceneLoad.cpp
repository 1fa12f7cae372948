/*
 * Spreads the building of a scene over frames. LoadSceneAsync reads and parses the file at once
 * and builds the first slice; if roots remain, the world's SceneLoads service builds more each
 * frame. Once the last entry is read, references are resolved and all roots enter the world
 * together. Handle, service and waiting routines share one SceneLoadState, whose flags tell them
 * how the load ended.
 */
#include "engine/assets/SceneLoad.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/FileReader.h"

namespace engine {
namespace detail {

// The roots stay outside the world until the hand-over. next counts entries tried, including those
// that gave no root. failed is set only when a started load is abandoned; a file that cannot be
// read or parsed gives an empty handle instead.
struct SceneLoadState {
  std::string name;
  bool additive = false;
  Json json;                           // the parsed file, until the hand-over
  std::unique_ptr<FileReader> reader;  // one reader for the whole file: ids span every root
  std::vector<std::unique_ptr<SceneObject>> roots;
  std::size_t next = 0;   // the next entry of "objects" to build
  std::size_t total = 0;  // entries of "objects"
  bool done = false;
  bool failed = false;
};

}  // namespace detail

namespace {

using detail::SceneLoadState;

constexpr const char* kCaller = "LoadSceneAsync()";

// The world's running loads, sliced once per frame in the animation stage. Lives in the world so
// that a load ends with it.
class SceneLoads final : public WorldService {
 public:
  explicit SceneLoads(World& world) : world_(world) {
    hook_ = world.AddStageHook(FrameStage::SceneLoads, [this] { Run(); });
  }
  // The hook captures this, so it goes first. Handles that outlive the world then see their
  // unfinished loads as failed.
  ~SceneLoads() override {
    world_.RemoveStageHook(hook_);
    for (auto& load : loads_) Abandon(*load);
  }

  void Add(std::shared_ptr<SceneLoadState> load) { loads_.push_back(std::move(load)); }

  /// Builds up to `rootsPerSlice_` roots; hands the scene over once the last one is built.
  void Slice(SceneLoadState& load) {
    const Json& objects = load.json["objects"];
    for (int built = 0; built < rootsPerSlice_ && load.next < objects.size(); ++built) {
      load.reader->Push("objects");
      load.reader->Push(load.next);
      if (auto root = load.reader->ReadObject(objects[load.next])) load.roots.push_back(std::move(root));
      load.reader->Pop();
      load.reader->Pop();
      ++load.next;
    }
    // Must stay last: the hand-over empties load.json, which the objects reference points into.
    if (load.next >= objects.size()) HandOver(load);
  }

  // At least 1, since with 0 a load would never advance.
  void SetRootsPerSlice(int roots) { rootsPerSlice_ = std::max(1, roots); }

  std::vector<std::string> Pending() const {
    std::vector<std::string> names;
    for (const auto& load : loads_) {
      if (!load->done && !load->failed) names.push_back(load->name);
    }
    return names;
  }

 private:
  void Run() {
    // Copy: a hand-over may start another load (it only queues the scene during a frame, though).
    std::vector<std::shared_ptr<SceneLoadState>> running = loads_;
    for (auto& load : running) {
      if (!load->done && !load->failed) Slice(*load);
    }
    // Erases from loads_, not from the copy, so a load added during the loop is kept for the next
    // frame.
    std::erase_if(loads_, [](const auto& load) { return load->done || load->failed; });
  }

  // References wait until every root exists, because one root may refer to an object in a later
  // one. They are resolved before AddScene, so the world receives objects that are already linked.
  void HandOver(SceneLoadState& load) {
    load.reader->ResolveReferences();
    world_.AddScene(load.name, std::move(load.roots), !load.additive);
    load.roots.clear();
    load.reader.reset();
    load.json = Json();
    load.done = true;
  }

  // A finished load is left alone, as its roots belong to the world by then.
  static void Abandon(SceneLoadState& load) {
    if (load.done) return;
    load.failed = true;
    load.roots.clear();
    load.reader.reset();
    load.json = Json();
  }

  World& world_;
  int hook_ = 0;
  int rootsPerSlice_ = 1;
  std::vector<std::shared_ptr<SceneLoadState>> loads_;
};

// Name() returns a reference, so an empty handle needs a string that outlives the call.
const std::string kNoName;

}  // namespace

const std::string& SceneLoad::Name() const { return state_ ? state_->name : kNoName; }

// Entries tried over entries in all: 3 of 4 gives 0.75. The zero total is caught before the
// division.
float SceneLoad::Progress() const {
  if (!state_) return 0.0f;
  if (state_->done) return 1.0f;
  if (state_->total == 0) return 0.0f;
  return static_cast<float>(state_->next) / static_cast<float>(state_->total);
}

bool SceneLoad::IsDone() const { return state_ && state_->done; }

// An empty handle counts as failed, so a caller polling IsDone() or Failed() does not wait forever
// on a load that never started.
bool SceneLoad::Failed() const { return !state_ || state_->failed; }

void SceneLoadWait::Fill(RoutineWait& wait) const {
  wait.kind = RoutineWait::Kind::Condition;
  wait.afterFrame = detail::FrameNow();
  std::shared_ptr<SceneLoadState> state = load.State();
  // Captures the shared state by value, so the wait works even after the SceneLoad handle is gone.
  // A null state ends the wait at once.
  wait.condition = [state] { return !state || state->done || state->failed; };
}

// The name "Main" stands for scenes/Main.json. Failures up to the first slice return an empty
// handle and leave the world's loads untouched.
SceneLoad LoadSceneAsync(World& world, Assets& assets, std::string_view name, bool additive) {
  const std::string path = "scenes/" + std::string(name) + ".json";
  auto file = assets.Resolve(path, kCaller);
  if (!file) return {};
  std::string text;
  const FileReadResult read = ReadWholeFile(*file, text);
  if (read.status == FileReadStatus::Missing) {
    Log::Error(std::string(kCaller) + ": scene \"" + std::string(name) + "\" not found (no " + path + " in " +
               assets.Root().string() + ")");
    return {};
  }
  if (!read) {
    Log::Error(std::string(kCaller) + ": " + path + " " + read.Describe());
    return {};
  }
  auto load = std::make_shared<SceneLoadState>();
  load->name = std::string(name);
  load->additive = additive;
  // The reader keeps a reference to assets, which must therefore outlive the load.
  load->reader = std::make_unique<FileReader>(assets, kCaller, path);
  if (!load->reader->Parse(text, load->json)) return {};
  if (!load->json.is_object() || !load->json.contains("objects") || !load->json["objects"].is_array()) {
    load->reader->Error("expected a scene {\"objects\": [...]}");
    return {};
  }
  load->total = load->json["objects"].size();
  SceneLoads& loads = world.Service<SceneLoads>();
  // A scene whose entries fit in one slice is handed over here, before the call returns, and never
  // joins the list.
  loads.Slice(*load);
  if (!load->done) loads.Add(load);
  return SceneLoad(load);
}

SceneLoad LoadSceneAsync(std::string_view name, bool additive) {
  World* world = World::Current();
  Assets* assets = Assets::Current();
  if (!world || !assets) {
    Log::Error(std::string(kCaller) + ": no current world or asset cache to load \"" + std::string(name) +
               "\" into");
    return {};
  }
  return LoadSceneAsync(*world, *assets, name, additive);
}

std::vector<std::string> PendingSceneLoads(World& world) {
  // Looks the service up without making one, so asking has no effect on a world that has loaded
  // nothing.
  const SceneLoads* loads = world.FindService<SceneLoads>();
  return loads ? loads->Pending() : std::vector<std::string>{};
}

void SetSceneLoadSliceSize(World& world, int rootsPerSlice) {
  // Applies to every load of this world from its next slice on, including those already running.
  world.Service<SceneLoads>().SetRootsPerSlice(rootsPerSlice);
}

}  // namespace engine
