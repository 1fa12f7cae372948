// SaveFile: a keyed JSON file of saved values, held in memory and written to disk on Sync().
//
// The file is one JSON object whose members are the stored keys. Each entry is an object with two
// members, in this order: "__type", the name of the stored type (a record's declared name, or
// "int", "float", "bool", "string", ...), and "value", the value as the field registry writes it
// (records through their Describe fields, see engine/core/FieldTraits.h):
//
//   {"SaveData100": {"__type": "SaveData100", "value": {"level": 3}}}
//
// Rules a shipped game relies on:
// - Open() reads the file once. A missing file is an empty save, silently. A file that is not JSON
//   (a number that overflows, values nested deeper than kMaxJsonDepth included) or is not an
//   object of keys is reported with one error naming the file and the place; the game goes on with
//   the defaults, and the damaged file stays on disk untouched until the next Sync(), which first
//   keeps a copy of it beside it as "<name>.bad-<UTC time stamp>" (made new, never written over;
//   the newest kDamagedCopiesKept copies are kept, older ones removed). When that copy cannot be
//   made (a full disk), Sync() fails and the damaged file stays as it is.
// - A file that is there but cannot be read (no permission, an I/O error) is not damage: it is
//   reported once, the game plays on with the defaults, and Sync() refuses to write over it for
//   the rest of the run (with one error).
// - Load() gives the stored value, or the default when the key is absent. An entry of the wrong
//   shape or type is reported (naming the file and the JSON path) and gives the default; inside a
//   record, a field that cannot be read keeps its default while the others load. Either counts as
//   damage: the next Sync() keeps a ".bad" copy of the file first.
// - Save() changes memory only; Sync() writes every key, including keys this run never loaded.
//   A value nested deeper than the reader accepts (kMaxJsonDepth, engine/core/JsonText.h) is
//   refused by Save() with an error, so that the file can always be written and read back.
// - Sync() is atomic: the text goes to a new "<name>.tmp-<process>-<n>" beside the file, is
//   flushed to the disk, and then replaces the file by a rename, so a failed or interrupted write
//   (a full disk, a killed process) leaves the old file whole, and two games saving at once each
//   replace the file whole (the last one wins) without a false report. Open() removes temporary
//   files whose process is gone.
// Relative paths are under Platform::DataFolder(); folders on the way are made when writing.
// Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace engine {

/// The name written as "__type" for a stored type: a record's declared name, or a plain name for
/// the built-in value types.
template <class T>
std::string SaveTypeName() {
  if constexpr (requires { T::kTypeName; }) {
    return T::kTypeName;
  } else if constexpr (std::is_same_v<T, bool>) {
    return "bool";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "string";
  } else if constexpr (std::is_same_v<T, float>) {
    return "float";
  } else if constexpr (std::is_same_v<T, double>) {
    return "double";
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return sizeof(T) <= 4 ? "int" : "long";
  } else if constexpr (std::is_integral_v<T>) {
    return sizeof(T) <= 4 ? "uint" : "ulong";
  } else {
    static_assert(sizeof(T) == 0, "SaveFile stores records (M3D_RECORD), numbers, bools and strings");
  }
}

class SaveFile {
 public:
  /// Opens the save file at `path` (relative: under Platform::DataFolder()) and reads it if it
  /// exists; problems are logged and leave an empty save (see the rules above).
  static SaveFile Open(const std::filesystem::path& path);

  SaveFile(SaveFile&&) noexcept;
  SaveFile& operator=(SaveFile&&) noexcept;
  ~SaveFile();

  /// The full path of the file.
  const std::filesystem::path& Path() const { return path_; }
  /// True when a stored entry exists under the key (of any type).
  bool HasKey(std::string_view key) const;
  /// The stored keys, in sorted order.
  std::vector<std::string> Keys() const;
  /// True when the file or one of its loaded entries could not be read; cleared by a good Sync().
  bool IsDamaged() const { return damaged_; }
  /// True when the file is there but could not be read; this run never writes it.
  bool IsUnreadable() const { return unreadable_; }
  /// How many copies of damaged files are kept beside the file.
  static constexpr std::size_t kDamagedCopiesKept = 5;

  /// The value stored under the key, or `defaultValue` when it is absent or cannot be read.
  template <class T>
  T Load(std::string_view key, T defaultValue);
  /// Stores the value under the key, in memory until the next Sync().
  template <class T>
  void Save(std::string_view key, const T& value);
  /// Removes the key, in memory until the next Sync(); nothing happens when it is absent.
  void Delete(std::string_view key);
  /// Writes every key to disk atomically; false (with an error naming the file) when it could not,
  /// in which case the file on disk is as it was.
  bool Sync();

 private:
  SaveFile();

  using EntryReader = std::function<void(const Json& value, ReadContext& context)>;
  using EntryWriter = std::function<void(Json& value)>;
  /// Reads the entry's value through `read` when the entry is present and well formed; logs and
  /// marks damage when it is not, or when `read` reported an error.
  void ReadEntry(std::string_view key, const std::string& typeName, const EntryReader& read);
  void WriteEntry(std::string_view key, const std::string& typeName, const EntryWriter& write);
  /// Keeps a copy of the damaged file as "<name>.bad-<stamp>" before it is replaced; false (with
  /// an error) when it cannot, and then the file must not be replaced.
  bool KeepDamagedCopy();

  std::filesystem::path path_;
  std::unique_ptr<Json> root_;  // always an object
  bool damaged_ = false;
  bool unreadable_ = false;
  bool refusalReported_ = false;
};

template <class T>
T SaveFile::Load(std::string_view key, T defaultValue) {
  T value = defaultValue;
  ReadEntry(key, SaveTypeName<T>(), [&value](const Json& stored, ReadContext& context) {
    FieldTraits<T>::Read(stored, value, context);
  });
  return value;
}

template <class T>
void SaveFile::Save(std::string_view key, const T& value) {
  WriteEntry(key, SaveTypeName<T>(), [&value](Json& stored) { FieldTraits<T>::Write(stored, value); });
}

}  // namespace engine
