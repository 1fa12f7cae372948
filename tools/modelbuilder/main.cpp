// modelbuilder: turns model descriptions (JSON, see ModelDescription.h) into .glb files.
//
//   modelbuilder [--check] [--out DIR] DESCRIPTION.json|FOLDER...
//
// A folder stands for every .json file in it. Each description NAME.json becomes DIR/NAME.glb;
// without --out, DIR is the folder above the description's own (assets/models/src/wheel.json makes
// assets/models/wheel.glb). --check writes nothing: it builds each model in memory and compares it
// with the .glb already there, naming every one that is missing or differs. Exit code 0 when all
// went well, 1 when a description has errors (each printed with its file and place) or a check
// failed, 2 for a bad command line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/modelbuilder/GlbFile.h"
#include "tools/modelbuilder/ModelDescription.h"
#include "tools/modelbuilder/ModelGeometry.h"

namespace fs = std::filesystem;
using namespace modelbuilder;

namespace {

constexpr const char* kUsage = "usage: modelbuilder [--check] [--out DIR] DESCRIPTION.json|FOLDER...\n";

// Builds (or checks) one description; false when it failed.
bool Process(const fs::path& description, const std::optional<fs::path>& out, bool check) {
  ParseResult parsed = ReadDescription(description);
  for (const std::string& error : parsed.errors) std::cerr << error << "\n";
  if (!parsed.model) return false;
  const ModelGeometry geometry = BuildGeometry(*parsed.model);
  if (geometry.TriangleCount() > kTriangleBudget) {
    std::cerr << description.string() << ": " << geometry.TriangleCount() << " triangles, over the budget of "
              << kTriangleBudget << " (lower the segments)\n";
    return false;
  }
  const fs::path folder = out ? *out : description.parent_path().parent_path();
  const fs::path target = folder / (description.stem().string() + ".glb");
  if (check) {
    std::string error;
    auto written = ReadGlb(target, error);
    if (!written) {
      std::cerr << error << "\n";
      return false;
    }
    const std::string difference = CompareGeometry(geometry, written->geometry);
    if (!difference.empty()) {
      std::cerr << target.string() << ": differs from " << description.string() << ": " << difference << "\n";
      return false;
    }
    return true;
  }
  std::string error;
  if (!WriteGlb(geometry, target, error)) {
    std::cerr << error << "\n";
    return false;
  }
  std::cout << target.string() << ": " << geometry.TriangleCount() << " triangles\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::optional<fs::path> out;
  std::vector<fs::path> descriptions;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "modelbuilder: unknown option " << arg << "\n" << kUsage;
      return 2;
    } else if (fs::is_directory(arg)) {
      std::vector<fs::path> inFolder;
      for (const fs::directory_entry& entry : fs::directory_iterator(arg)) {
        if (entry.path().extension() == ".json") inFolder.push_back(entry.path());
      }
      std::sort(inFolder.begin(), inFolder.end());
      descriptions.insert(descriptions.end(), inFolder.begin(), inFolder.end());
    } else if (fs::exists(arg)) {
      descriptions.emplace_back(arg);
    } else {
      std::cerr << "modelbuilder: " << arg << " not found\n";
      return 2;
    }
  }
  if (descriptions.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  if (out && !check) {
    std::error_code ec;
    fs::create_directories(*out, ec);
  }
  int failed = 0;
  for (const fs::path& description : descriptions) {
    if (!Process(description, out, check)) ++failed;
  }
  if (failed) std::cerr << "modelbuilder: " << failed << " of " << descriptions.size() << " models failed\n";
  return failed ? 1 : 0;
}
