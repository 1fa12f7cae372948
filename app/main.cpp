// merge3d: start-up. Parses the command line, boots the engine, loads the first scene and runs the
// frame loop.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "engine/core/Random.h"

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
  if (options->seed) engine::Random::Seed(*options->seed);
  std::filesystem::path assetsRoot = FindAssets(options->assets, argv[0]);
  if (!std::filesystem::is_directory(assetsRoot)) {
    std::fprintf(stderr, "merge3d: the assets folder %s does not exist\n", assetsRoot.string().c_str());
    return 1;
  }

  return app::Application::Run(std::make_unique<app::Application>(*options, assetsRoot));
}
