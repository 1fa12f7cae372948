#include "app/Application.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Recorder.h"
#include "app/Replayer.h"
#include "app/StartupWatch.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Probes.h"
#include "engine/platform/Window.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/PlayProbe.h"
#include "game/level/LevelChecker.h"
#include "game/level/LevelGenerator.h"
#include "game/registry/GameTypes.h"
#include "game/settings/Variables.h"
#include "game/tools/LevelSheet.h"

namespace app {

namespace {
// The level list that the game scene's level mode plays.
constexpr const char* kLevelGeneratorPath = "levels/LevelGenerator.json";
}  // namespace

struct Application::Parts {
  std::unique_ptr<engine::Window> window;  // null when headless without a picture
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Assets> assets;
  std::unique_ptr<StartupWatch> startup;  // until start-up is over (see StartupWatch.h)
  std::unique_ptr<Recorder> recorder;      // --record
  std::unique_ptr<Replayer> replayer;      // --replay
};

Application::Application(Options options, std::filesystem::path assetsRoot)
    : options_(std::move(options)), assetsRoot_(std::move(assetsRoot)), parts_(std::make_unique<Parts>()) {}

Application::~Application() {
  // The renderer lets go of the GPU before the context goes; objects go before their assets.
  if (parts_->world) {
    if (auto* renderer = parts_->world->FindService<engine::Renderer>()) renderer->DetachContext();
  }
  parts_->world.reset();
  parts_->assets.reset();
  parts_->window.reset();
  engine::Probes::Set("play", nullptr);
  engine::Haptics::Close();
  if (engine::Platform::Started()) engine::Platform::Shutdown();
}

void Application::Replay(Recording recording) { parts_->replayer = std::make_unique<Replayer>(std::move(recording)); }

int Application::Run(std::unique_ptr<Application> application) {
  if (application->options_.checkLevels) return application->CheckLevels();
  if (!application->options_.levelSheet.empty()) return application->DrawLevelSheet();
  if (!application->Boot()) return 1;
  return engine::RunFrameLoop(std::move(application));
}

int Application::Finish() {
  const auto frames = static_cast<std::uint64_t>(frame_);
  // A start that met errors stops here: the half-built game neither quits nor saves (a recording
  // of it ends too, and its replay fails the same way).
  if (failed_) {
    if (parts_->recorder) parts_->recorder->End(frames);
    return 1;
  }
  parts_->world->SendAppQuit();
  if (parts_->recorder) parts_->recorder->End(frames);
  // A replay that went another way than the run is no replay: it fails, once its picture is out.
  const bool replayedTheSame = !parts_->replayer || parts_->replayer->Ended(frames);
  if (!options_.screenshot.empty() && !WriteScreenshot()) return 1;
  engine::Log::Info("merge3d: ran " + std::to_string(parts_->world->GetClock().FrameCount()) + " frames of scene " +
                    options_.scene);
  return replayedTheSame ? 0 : 1;
}

bool Application::Boot() {
  if (parts_->replayer && !PrepareReplaySave()) return false;
  if (!options_.saveDir.empty()) engine::Platform::SetDataFolder(options_.saveDir);
  const bool drawing = !options_.headless || !options_.screenshot.empty() || !options_.levelSheet.empty();
  if (drawing) {
    if (options_.headless) engine::Platform::UseOffscreenVideo();
    engine::WindowSettings settings;
    settings.width = options_.width;
    settings.height = options_.height;
    settings.hidden = options_.headless;
    settings.vsync = !options_.headless;
    parts_->window = engine::Window::Open(settings);
    if (!parts_->window) {
      std::fprintf(stderr, "merge3d: cannot open a window with OpenGL 3.3 (see above)%s\n",
                   options_.headless ? "" : "; without a display, run with --headless");
      return false;
    }
  } else {
    // No window tells the screen its size: the run lays out, frames and touches as a picture of
    // --size would.
    engine::Screen::SetSize(options_.width, options_.height);
  }

  // Start-up, in order: the libraries' start-up hooks (the central bus), the classes that files
  // name, then the first scene, whose components are all created before its first frame.
  engine::RunStartupHooks();
  RegisterGameTypes();
  parts_->world = std::make_unique<engine::World>(options_.headless ? engine::Clock::Mode::FixedStep
                                                                    : engine::Clock::Mode::Real);
  parts_->assets = std::make_unique<engine::Assets>(assetsRoot_);
  engine::World& world = *parts_->world;
  if (!StartRecordOrReplay()) return false;
  // Headless runs keep the null device: the same sounds, timed on the game clock, and no speakers.
  if (!options_.headless) world.Service<engine::Audio>().UseDevice(engine::OpenAudioOutput());
  engine::Renderer& renderer = world.Service<engine::Renderer>();
  if (parts_->window) renderer.AttachContext(parts_->window->Api());

  if (!options_.merge.empty() &&
      !OverrideMergeMode(*parts_->assets, options_.merge == "drag" ? GameplayVars::Merge::DragNDrop
                                                                   : GameplayVars::Merge::Tap)) {
    std::fprintf(stderr, "merge3d: cannot set the merge mode: %s is missing (see above)\n", kVariablesPath);
    return false;
  }

  // A scene that loads with errors would run half-built; refuse it as a missing one is refused,
  // here and in the frames that start-up lasts.
  parts_->startup = std::make_unique<StartupWatch>(options_.scene);
  const bool loaded = parts_->assets->LoadScene(world, options_.scene);
  if (!loaded || parts_->startup->HasErrors()) {
    std::fprintf(stderr, "merge3d: cannot start: the scene \"%s\" %s (see above)\n", options_.scene.c_str(),
                 loaded ? "has errors" : "could not be loaded");
    return false;
  }
  // A driver outside the program (the browser test) asks what a player would see.
  engine::Probes::Set("play", [&world] { return PlayProbe::Report(world); });
  if (options_.autoplay) {
    // The bot lives beside the scenes, so that it plays on when the loading scene gives way.
    engine::SceneObject* bot = world.CreateObject("AutoPlayer");
    world.MarkSurvivesSceneLoads(*bot);
    bot->AddComponent<AutoPlayer>();
  }
  return true;
}

bool Application::Frame() {
  if (options_.frames >= 0 && frame_ >= options_.frames) return false;
  engine::World& world = *parts_->world;
  std::optional<double> length;  // a recorded frame's length; none: the clock's own
  if (parts_->replayer) {
    length = parts_->replayer->BeforeFrame(static_cast<std::uint64_t>(frame_), world);
  } else {
    engine::PlatformEvents events;
    if (parts_->window) {
      events = engine::PumpPlatformEvents(world.Service<engine::InputState>());
      if (events.quitRequested) return false;
      if (events.paused) world.SendAppPause(true);
      if (events.resumed) world.SendAppPause(false);
    }
    if (parts_->recorder) parts_->recorder->BeforeFrame(events.paused, events.resumed);
  }
  if (length) {
    world.RunFrame(*length);
  } else {
    world.RunFrame();
  }
  if (parts_->recorder) parts_->recorder->AfterFrame(static_cast<std::uint64_t>(frame_), world.GetClock());
  ++frame_;
  if (!AfterStartupFrame()) return false;
  // The last frame of a picture run stays in the back buffer, where the screenshot reads it.
  const bool last = options_.frames >= 0 && frame_ == options_.frames;
  if (parts_->window && !(last && !options_.screenshot.empty())) parts_->window->Swap();
  return true;
}

bool Application::AfterStartupFrame() {
  if (!parts_->startup) return true;
  if (!parts_->startup->AfterFrame(*parts_->world)) {
    failed_ = true;
    return false;
  }
  if (parts_->startup->Over()) parts_->startup.reset();
  return true;
}

int Application::TargetFrameRate() const {
  return options_.headless ? 0 : parts_->world->GetClock().TargetFrameRate();
}

bool Application::PrepareReplaySave() {
  std::string error;
  if (!parts_->replayer->PrepareSaveFolder(options_.saveDir, error)) {
    std::fprintf(stderr, "merge3d: cannot replay %s: %s\n", options_.replay.c_str(), error.c_str());
    return false;
  }
  return true;
}

bool Application::StartRecordOrReplay() {
  engine::InputState& input = parts_->world->Service<engine::InputState>();
  if (parts_->replayer) {
    parts_->replayer->SetScreen();
    parts_->replayer->Feed(input);
  }
  if (!options_.record.empty()) {
    std::string error;
    parts_->recorder = Recorder::Start(options_.record, options_.arguments, options_.seed.value_or(0), error);
    if (!parts_->recorder) {
      std::fprintf(stderr, "merge3d: %s\n", error.c_str());
      return false;
    }
    parts_->recorder->Watch(input);
  }
  return true;
}

bool Application::WriteScreenshot() {
  if (!parts_->window) return false;
  const glm::ivec2 size = parts_->window->DrawableSize();
  engine::Picture picture(size.x, size.y);
  if (!picture.ReadPixels(0, 0, size.x, size.y) || !picture.WritePng(options_.screenshot)) {
    std::fprintf(stderr, "merge3d: cannot write the screenshot %s (see above)\n", options_.screenshot.c_str());
    return false;
  }
  engine::Log::Info("merge3d: wrote " + options_.screenshot + " (" + std::to_string(size.x) + " x " +
                    std::to_string(size.y) + ")");
  return true;
}

int Application::DrawLevelSheet() {
  // The game scene, drawn off-screen, on a save of its own: the player's stays as it is.
  options_.headless = true;
  options_.scene = "Main";
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::filesystem::path save =
      std::filesystem::temp_directory_path() / ("merge3d-level-sheet-" + std::to_string(stamp));
  options_.saveDir = save.string();
  std::error_code ec;
  std::filesystem::remove_all(save, ec);
  if (!Boot()) return 1;
  engine::World& world = *parts_->world;
  const int levels = LevelSheet::LevelCount();
  if (levels == 0) {
    std::fprintf(stderr, "merge3d: the game scene plays no levels; no level sheet\n");
    return 1;
  }
  const glm::ivec2 size = parts_->window->DrawableSize();
  constexpr int kShrink = 4;
  LevelSheet sheet(levels, size.x, size.y, kShrink);
  const int settleFrames =
      static_cast<int>(LevelSheet::kSettleSeconds * static_cast<float>(world.GetClock().TargetFrameRate()));
  engine::Renderer& renderer = world.Service<engine::Renderer>();
  for (int level = 0; level < levels; ++level) {
    // The items settle undrawn (on the null renderer); only the frame that is kept is drawn.
    renderer.DetachContext();
    for (int frame = 0; frame < settleFrames; ++frame) {
      world.RunFrame();
      if (!AfterStartupFrame()) return 1;
    }
    renderer.AttachContext(parts_->window->Api());
    world.RunFrame();
    engine::Picture shot(size.x, size.y);
    if (!shot.ReadPixels(0, 0, size.x, size.y)) return 1;
    sheet.Add(shot);
    LevelSheet::NextLevel();
  }
  std::filesystem::remove_all(save, ec);
  if (!sheet.Sheet().WritePng(options_.levelSheet)) {
    std::fprintf(stderr, "merge3d: cannot write the level sheet %s (see above)\n", options_.levelSheet.c_str());
    return 1;
  }
  engine::Log::Info("merge3d: wrote the first frames of " + std::to_string(levels) + " levels to " +
                    options_.levelSheet);
  return 0;
}

int Application::CheckLevels() {
  engine::RunStartupHooks();
  RegisterGameTypes();
  parts_->world = std::make_unique<engine::World>(engine::Clock::Mode::FixedStep);
  parts_->assets = std::make_unique<engine::Assets>(assetsRoot_);
  engine::LogCapture loadLog(/*echo=*/true);
  const std::shared_ptr<LevelGenerator> generator = parts_->assets->Load<LevelGenerator>(kLevelGeneratorPath);
  if (!generator || !loadLog.Texts(engine::LogLevel::Error).empty()) {
    std::fprintf(stderr, "merge3d: cannot check the levels: %s has errors (see above)\n", kLevelGeneratorPath);
    return 1;
  }
  int failed = 0;
  int total = 0;
  for (const LevelCheck& check : LevelChecker::CheckAll(*generator)) {
    std::printf("%s\n", LevelChecker::Describe(check).c_str());
    failed += check.canEnd ? 0 : 1;
    ++total;
  }
  if (failed > 0) {
    std::fprintf(stderr, "merge3d: %d of %d levels cannot end\n", failed, total);
    return 1;
  }
  std::printf("merge3d: all %d levels can end\n", total);
  return 0;
}

}  // namespace app
