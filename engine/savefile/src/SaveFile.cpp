#include "engine/savefile/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTypeKey = "__type";
constexpr const char* kValueKey = "value";

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// Reports problems inside one entry with the file and the JSON path, as the asset loader does.
class EntryContext final : public ReadContext {
 public:
  EntryContext(const fs::path& file, std::string_view key) : file_(file.string()) { path_.emplace_back(key); }

  void Error(std::string_view what) override {
    ++errors_;
    Log::Error("SaveFile::Load(): " + file_ + " at " + Where() + ": " + std::string(what));
  }
  void Warning(std::string_view what) override {
    Log::Warning("SaveFile::Load(): " + file_ + " at " + Where() + ": " + std::string(what));
  }
  void Push(std::string_view key) override { path_.emplace_back(key); }
  void Push(std::size_t index) override { path_.push_back("[" + std::to_string(index) + "]"); }
  void Pop() override { path_.pop_back(); }
  void ResolveRef(const Json&, const TypeInfo&, std::function<void(Object*)>) override {
    Error("a save file cannot refer to scene objects");
  }
  std::shared_ptr<Object> LoadAsset(std::string_view, const TypeInfo&) override {
    Error("a save file cannot refer to data assets");
    return nullptr;
  }
  std::shared_ptr<Template> LoadTemplate(std::string_view) override {
    Error("a save file cannot refer to templates");
    return nullptr;
  }

  int Errors() const { return errors_; }

 private:
  std::string Where() const {
    std::string where;
    for (const std::string& piece : path_) {
      if (!where.empty() && piece.front() != '[') where += '.';
      where += piece;
    }
    return where;
  }

  std::string file_;
  std::vector<std::string> path_;
  int errors_ = 0;
};

std::string KindOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// Writes the whole text and flushes it to the disk before returning, so that the rename that
// follows never exposes a file whose contents are still only in the page cache.
bool WriteDurably(const fs::path& path, const std::string& text, std::string& reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      reason = std::strerror(errno);
      ::close(fd);
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (::fsync(fd) != 0) {
    reason = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

// A half-written temporary file goes; anything else found under its name is not ours to remove.
void RemoveLeftover(const fs::path& temp) {
  std::error_code error;
  if (fs::is_regular_file(temp, error)) fs::remove(temp, error);
}

// Makes the rename itself durable; a folder that cannot be flushed is no reason to fail the save.
void FlushFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SaveFile::SaveFile() : root_(std::make_unique<Json>(Json::object())) {}
SaveFile::SaveFile(SaveFile&&) noexcept = default;
SaveFile& SaveFile::operator=(SaveFile&&) noexcept = default;
SaveFile::~SaveFile() = default;

SaveFile SaveFile::Open(const fs::path& path) {
  SaveFile file;
  file.path_ = path.is_absolute() ? path : Platform::DataFolder() / path;
  const std::string name = file.path_.string();
  const std::string goingOn = "; playing on with defaults, the file is left as it is until the next save";

  std::error_code error;
  const fs::file_status status = fs::status(file.path_, error);
  if (status.type() == fs::file_type::not_found) return file;  // a first start: nothing saved yet
  if (error) {
    Log::Error("SaveFile::Open(): " + name + " cannot be read: " + error.message() + goingOn);
    file.damaged_ = true;
    return file;
  }
  if (!fs::is_regular_file(status)) {
    Log::Error("SaveFile::Open(): " + name + " is not a file" + goingOn);
    file.damaged_ = true;
    return file;
  }

  std::string text;
  const FileReadResult read = ReadWholeFile(file.path_, text);
  if (!read) {
    Log::Error("SaveFile::Open(): " + name + " " + read.Describe() + goingOn);
    file.damaged_ = true;
    return file;
  }

  Json parsed;
  JsonError parseError;
  if (!ParseJson(text, parsed, parseError)) {
    Log::Error("SaveFile::Open(): " + name + " is not valid JSON (" + parseError.Describe() + ")" + goingOn);
    file.damaged_ = true;
    return file;
  }
  if (!parsed.is_object()) {
    Log::Error("SaveFile::Open(): " + name + " holds " + KindOf(parsed) +
               ", expected an object of saved keys" + goingOn);
    file.damaged_ = true;
    return file;
  }
  *file.root_ = std::move(parsed);
  return file;
}

bool SaveFile::HasKey(std::string_view key) const { return root_->contains(key); }

std::vector<std::string> SaveFile::Keys() const {
  std::vector<std::string> keys;
  for (auto it = root_->begin(); it != root_->end(); ++it) keys.push_back(it.key());
  return keys;
}

void SaveFile::ReadEntry(std::string_view key, const std::string& typeName, const EntryReader& read) {
  auto found = root_->find(key);
  if (found == root_->end()) return;
  const Json& entry = *found;
  EntryContext context(path_, key);
  if (!entry.is_object() || !entry.contains(kTypeKey) || !entry.contains(kValueKey)) {
    context.Error("expected an entry {\"__type\": name, \"value\": ...}, got " + KindOf(entry) +
                  "; using the default");
    damaged_ = true;
    return;
  }
  const Json& type = entry[kTypeKey];
  if (!type.is_string() || type.get<std::string>() != typeName) {
    context.Push(kTypeKey);
    context.Error("expected \"" + typeName + "\", got " + type.dump() + "; using the default");
    damaged_ = true;
    return;
  }
  context.Push(kValueKey);
  read(entry[kValueKey], context);
  if (context.Errors() > 0) damaged_ = true;
}

void SaveFile::WriteEntry(std::string_view key, const std::string& typeName, const EntryWriter& write) {
  Json entry = Json::object();
  entry[kTypeKey] = typeName;
  write(entry[kValueKey]);
  // The file nests the entry two levels down; what the reader would refuse is never written.
  if (JsonDepth(entry) + 1 > kMaxJsonDepth) {
    Log::Error("SaveFile::Save(): the value for " + std::string(key) + " in " + path_.string() + " nests deeper than " +
               std::to_string(kMaxJsonDepth - 2) + " levels; not saved, the key keeps its last value");
    return;
  }
  (*root_)[std::string(key)] = std::move(entry);
}

void SaveFile::Delete(std::string_view key) {
  if (auto found = root_->find(key); found != root_->end()) root_->erase(found);
}

bool SaveFile::KeepDamagedCopy() {
  std::error_code error;
  if (!fs::exists(path_, error)) return true;  // nothing left to keep
  const fs::path bad = WithSuffix(path_, ".bad");
  fs::copy_file(path_, bad, fs::copy_options::overwrite_existing, error);
  if (!error) return true;
  // A file that cannot even be read can still be moved aside whole.
  std::error_code moveError;
  fs::rename(path_, bad, moveError);
  if (!moveError) return true;
  Log::Error("SaveFile::Sync(): cannot keep a copy of the damaged " + path_.string() + " as " + bad.string() +
             ": " + error.message() + "; not overwriting it");
  return false;
}

bool SaveFile::Sync() {
  const std::string name = path_.string();
  std::error_code error;
  const fs::path folder = path_.parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) {
    Log::Error("SaveFile::Sync(): cannot make the folder of " + name + ": " + error.message());
    return false;
  }
  if (damaged_ && !KeepDamagedCopy()) return false;

  // Strings that are not valid UTF-8 are written with replacement characters instead of throwing.
  const std::string text = DumpJson(*root_, 2) + "\n";
  const fs::path temp = WithSuffix(path_, ".tmp");
  std::string reason;
  if (!WriteDurably(temp, text, reason)) {
    RemoveLeftover(temp);
    Log::Error("SaveFile::Sync(): cannot write " + temp.string() + ": " + reason + "; " + name +
               " is unchanged");
    return false;
  }
  fs::rename(temp, path_, error);
  if (error) {
    const std::string why = error.message();
    RemoveLeftover(temp);
    Log::Error("SaveFile::Sync(): cannot replace " + name + ": " + why + "; it is unchanged");
    return false;
  }
  FlushFolder(folder);
  damaged_ = false;
  return true;
}

}  // namespace engine
