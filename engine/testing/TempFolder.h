// A fresh folder under the system's temporary folder, removed with everything in it when the
// TempFolder goes: an assets folder or a data folder of a test's own.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace engine {

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("m3d-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  /// Writes `text` to the file at `path` below the folder, making the folders on the way.
  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace engine
