// merge3d: start-up. Parses the command line, boots the engine, loads the first scene and runs the
// frame loop.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/World.h"
#include "game/registry/GameTypes.h"

#ifndef M3D_SOURCE_ASSETS
#define M3D_SOURCE_ASSETS "assets"
#endif

namespace {

std::filesystem::path FindAssets(const std::string& given, const char* argv0) {
  if (!given.empty()) return given;
  std::error_code ec;
  std::filesystem::path beside = std::filesystem::path(argv0).parent_path() / "assets";
  if (std::filesystem::is_directory(beside, ec)) return beside;
  return M3D_SOURCE_ASSETS;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<app::Options> options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "merge3d: %s\n\n%s", error.c_str(), app::Usage().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", app::Usage().c_str());
    return 0;
  }
  if (!options->headless) {
    std::fprintf(stderr,
                 "merge3d: this build has no window yet; run it headless: merge3d --headless --frames N\n");
    return 2;
  }

  if (options->seed) engine::Random::Seed(*options->seed);
  std::filesystem::path assetsRoot = FindAssets(options->assets, argv[0]);
  if (!std::filesystem::is_directory(assetsRoot)) {
    std::fprintf(stderr, "merge3d: the assets folder %s does not exist\n", assetsRoot.string().c_str());
    return 1;
  }

  // Start-up, in order: the libraries' start-up hooks (the central bus), the classes that files
  // name, then the first scene, whose components are all created before its first frame.
  engine::RunStartupHooks();
  RegisterGameTypes();
  engine::World world(engine::Clock::Mode::FixedStep);
  engine::Assets assets(assetsRoot);
  {
    // A scene that loads with errors would run half-built; refuse it as a missing one is refused.
    engine::LogCapture loadLog(/*echo=*/true);
    bool loaded = assets.LoadScene(world, options->scene);
    if (!loaded || !loadLog.Texts(engine::LogLevel::Error).empty()) {
      std::fprintf(stderr, "merge3d: cannot start: the scene \"%s\" %s (see above)\n", options->scene.c_str(),
                   loaded ? "has errors" : "could not be loaded");
      return 1;
    }
  }
  for (int frame = 0; frame < options->frames; ++frame) world.RunFrame();
  world.SendAppQuit();
  engine::Log::Info("merge3d: ran " + std::to_string(options->frames) + " frames of scene " + options->scene);
  return 0;
}
