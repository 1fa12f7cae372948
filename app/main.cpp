// merge3d: start-up. Parses the command line, boots the engine, loads the first scene and runs the
// frame loop.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Recording.h"
#include "engine/core/Random.h"

#ifndef M3D_SOURCE_ASSETS
// A build may define this path itself; the fallback is relative, so it is looked up from the
// working directory.
#define M3D_SOURCE_ASSETS "assets"
#endif

namespace {

// A given path wins and is returned unchecked, then a folder beside the program, then the built-in
// path. The caller tests whichever comes back.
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
  std::optional<app::Recording> recording;
  if (!options->replay.empty()) {
    const std::string file = options->replay;
    recording = app::Recording::Read(file, error);
    // Frames count from 0 and the map is sorted by frame, so without a recorded length a last key
    // of 40 gives 41 frames.
    if (recording) {
      // Without a last line the run's length is unknown: its last recorded frame ends it.
      const int frames = recording->length                ? static_cast<int>(*recording->length)
                         : recording->frames.empty() ? 0
                                                     : static_cast<int>(recording->frames.rbegin()->first + 1);
      // Read before options is replaced below; a count of zero or more means the user chose the
      // length, and then the warning is not printed.
      const bool framesGiven = options->frames >= 0;
      options = app::ReplayOptions(*options, recording->commandLine, recording->seed, recording->screen.width,
                                   recording->screen.height, frames, error);
      if (!options) error = file + " line 1: " + error;
      if (options && !recording->length && !framesGiven) {
        std::fprintf(stderr, "merge3d: %s has no last line (the run did not end well); replaying its %d frames\n",
                     file.c_str(), frames);
      }
    }
    // Failed reading and failed option building meet here, both with their reason in error.
    if (!recording || !options) {
      std::fprintf(stderr, "merge3d: cannot replay: %s\n", error.c_str());
      return 1;
    }
  }
  // A recording keeps the seed, so a recorded run without one is given one of its own.
  if (!options->record.empty() && !options->seed) options->seed = std::random_device{}();
  // Runs once a replayed or newly drawn seed is settled and before the Application is built, so
  // its construction cannot draw from an unseeded generator when a seed is set.
  if (options->seed) engine::Random::Seed(*options->seed);
  std::filesystem::path assetsRoot = FindAssets(options->assets, argv[0]);
  if (!std::filesystem::is_directory(assetsRoot)) {
    std::fprintf(stderr, "merge3d: the assets folder %s does not exist\n", assetsRoot.string().c_str());
    return 1;
  }

  auto application = std::make_unique<app::Application>(*options, assetsRoot);
  // The recording is moved out, so nothing after this may read it, and it must be handed over
  // before Run starts.
  if (recording) application->Replay(std::move(*recording));
  return app::Application::Run(std::move(application));
}
