// Reading a whole file, with every way it can fail told apart and nothing thrown.
//
// The standard streams throw from deep inside when the path is a folder and report other failures
// only as a bit; the engine's readers (assets, fonts, pictures, sounds, models, the save file)
// need to say which failure it was, in one error line naming the file. Files larger than
// kMaxFileBytes are refused instead of read, so a wrong path can never make the game read a
// device or a huge file for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// The largest file the engine reads whole.
inline constexpr std::uintmax_t kMaxFileBytes = 512ull * 1024 * 1024;

enum class FileReadStatus {
  Ok,
  Missing,    // nothing at the path (or a folder on the way is missing)
  NotAFile,   // a folder or something else that is not a regular file
  TooLarge,   // more than kMaxFileBytes
  Unreadable  // there, but the system refused or failed to read it (permissions, I/O)
};

struct FileReadResult {
  FileReadStatus status = FileReadStatus::Ok;
  std::string reason;  // the system's explanation when Unreadable ("Permission denied")
  explicit operator bool() const { return status == FileReadStatus::Ok; }
  /// What went wrong, as it follows the file's name in a message: "not found", "is a folder, not
  /// a file", "cannot be read: Permission denied", ...
  std::string Describe() const;
};

/// Reads the whole file into `out` (emptied first).
FileReadResult ReadWholeFile(const std::filesystem::path& path, std::string& out);
FileReadResult ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out);

}  // namespace engine
