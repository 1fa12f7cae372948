#include "engine/savefile/SaveFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
// The file is made new (O_EXCL): nothing that already exists under the name is ever written over.
// A file it made but could not fill is removed again.
bool WriteDurably(const fs::path& path, const std::string& text, std::string& reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  auto fail = [&](bool open) {
    reason = std::strerror(errno);
    if (open) ::close(fd);
    ::unlink(path.c_str());
    return false;
  };
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(true);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (::fsync(fd) != 0) return fail(true);
  if (::close(fd) != 0) return fail(false);
  return true;
}

// A half-written file of ours goes; anything else found under its name is not ours to remove.
void RemoveLeftover(const fs::path& temp) {
  std::error_code error;
  if (fs::is_regular_file(fs::symlink_status(temp, error))) fs::remove(temp, error);
}

// Each write goes to a temporary file of its own, "<name>.tmp-<process>-<count>", so that two
// games saving at once never rename each other's file away.
fs::path TempPathFor(const fs::path& path) {
  static unsigned counter = 0;
  fs::path temp;
  std::error_code error;
  do {
    temp = WithSuffix(path, (".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)).c_str());
  } while (fs::exists(fs::symlink_status(temp, error)));  // a leftover of an earlier run with this process id
  return temp;
}

// Temporary files left by runs that were killed while writing: their process is gone.
void RemoveDeadTemporaries(const fs::path& path) {
  const std::string prefix = path.filename().string() + ".tmp-";
  std::error_code error;
  for (fs::directory_iterator it(path.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    const long pid = std::strtol(rest.c_str(), nullptr, 10);
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) RemoveLeftover(it->path());
  }
}

// "20261225-130512": sorts in time order as text.
std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

struct DamagedCopy {
  std::string stamp;
  long number = 1;  // copies made within one second: the first has no number, the next "-2", ...
  fs::path path;
};

// The kept copies of damaged files, oldest first: "<name>.bad-<stamp>[-<n>]".
std::vector<DamagedCopy> DamagedCopies(const fs::path& path) {
  const std::string prefix = path.filename().string() + ".bad-";
  std::vector<DamagedCopy> found;
  std::error_code error;
  for (fs::directory_iterator it(path.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    DamagedCopy copy{rest.substr(0, 15), 1, it->path()};
    if (rest.size() > 16) copy.number = std::strtol(rest.c_str() + 16, nullptr, 10);
    found.push_back(std::move(copy));
  }
  std::sort(found.begin(), found.end(), [](const DamagedCopy& a, const DamagedCopy& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
  });
  return found;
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
  RemoveDeadTemporaries(file.path_);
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
  if (read.status == FileReadStatus::Unreadable) {
    // Nothing says the file is damaged: it is left alone, and this run writes nothing over it.
    Log::Error("SaveFile::Open(): " + name + " " + read.Describe() +
               "; playing on with defaults, and the file is not written this run");
    file.unreadable_ = true;
    return file;
  }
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
    Log::Error("SaveFile::Save(): the value for " + std::string(key) + " in " + path_.string() +
               " nests deeper than " + std::to_string(kMaxJsonDepth - 2) +
               " levels; not saved, the key keeps its last value");
    return;
  }
  (*root_)[std::string(key)] = std::move(entry);
}

void SaveFile::Delete(std::string_view key) {
  if (auto found = root_->find(key); found != root_->end()) root_->erase(found);
}

bool SaveFile::KeepDamagedCopy() {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path_, error);
  if (status.type() == fs::file_type::not_found) return true;  // nothing left to keep
  // A new name, numbered after the newest copy of the same second (pruning removes only older
  // ones), so that no copy is ever written over.
  const std::string base = path_.string() + ".bad-" + TimeStamp();
  const std::string stamp = base.substr(base.size() - 15);
  long last = 0;  // the number of the newest copy of this second; 0 when there is none
  for (const DamagedCopy& copy : DamagedCopies(path_)) {
    if (copy.stamp == stamp) last = std::max(last, copy.number);
  }
  fs::path bad = last == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(last + 1));
  while (fs::exists(fs::symlink_status(bad, error))) bad = base + "-" + std::to_string(++last + 1);

  bool kept = false;
  std::string reason;
  if (fs::is_regular_file(status)) {
    std::string text;
    const FileReadResult read = ReadWholeFile(path_, text);
    kept = read && WriteDurably(bad, text, reason);
    if (!read) reason = read.Describe();
  } else {
    // A folder or another thing where the file belongs cannot be copied; it is moved aside whole.
    fs::rename(path_, bad, error);
    kept = !error;
    if (error) reason = error.message();
  }
  if (!kept) {
    Log::Error("SaveFile::Sync(): cannot keep a copy of the damaged " + path_.string() + " as " +
               bad.string() + ": " + reason + "; not overwriting it");
    return false;
  }
  // The newest few copies stay; older ones go, so that damage never fills the disk.
  const std::vector<DamagedCopy> copies = DamagedCopies(path_);
  for (std::size_t i = 0; i + kDamagedCopiesKept < copies.size(); ++i) RemoveLeftover(copies[i].path);
  return true;
}

bool SaveFile::Sync() {
  const std::string name = path_.string();
  if (unreadable_) {
    if (!refusalReported_) {
      Log::Error("SaveFile::Sync(): " + name +
                 " could not be read when the game started; not writing over it");
      refusalReported_ = true;
    }
    return false;
  }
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
  const fs::path temp = TempPathFor(path_);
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
  Platform::DataWritten();
  damaged_ = false;
  return true;
}

}  // namespace engine
