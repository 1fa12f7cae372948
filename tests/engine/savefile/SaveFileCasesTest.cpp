// The save file's failure cases on the real file system, each with what must happen. Cases that
// need another user (a file the game may not read) or a full disk run in a child process: the
// child drops to the user "nobody", or limits the size of the files it may write
// (RLIMIT_FSIZE, which fails writes past the limit as a full disk does).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Platform.h"
#include "engine/savefile/SaveFile.h"
#include "engine/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SaveFile;

// `level` is the number the cases read back, and `note` either pads a save past a size limit or
// says which writer made it.
struct Progress {
  M3D_RECORD(Progress)
  static void Describe(engine::TypeBuilder<Progress>& type) {
    type.Field("level", &Progress::level);
    type.Field("note", &Progress::note);
  }
  int level = 1;
  std::string note;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Leaves out `note`. The three braces at the end close the value, the entry and the whole object;
// Saved(5) is 59 bytes long.
std::string Saved(int level) {
  return R"({"Progress": {"__type": "Progress", "value": {"level": )" + std::to_string(level) + "}}}";
}

// Runs `body` in a child process; what it returns (empty for success) becomes a test failure here.
// Returns false when the child could not be made.
bool InChild(const std::function<std::string()>& body) {
  // fork() gives the child its own copy of memory, so a failed check in there would not reach the
  // parent's test; the text goes through this pipe instead.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string failure;
    {
      engine::LogCapture quiet;
      failure = body();
    }
    // RLIMIT_FSIZE concerns regular files, so a body that lowered it can still report through the
    // pipe.
    if (::write(pipeEnds[1], failure.data(), failure.size()) < 0) _exit(3);
    // _exit() skips the destructors and exit handlers that came along with the copied test, and
    // does not flush stdio buffers copied from the parent a second time.
    _exit(failure.empty() ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string failure;
  char chunk[512];
  // Reads until every write end is closed, which is why the parent closes its own first. Draining
  // before waitpid() also keeps a child with a long report from blocking on a full pipe while the
  // parent waits for it.
  for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
    failure.append(chunk, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "the child died of signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(failure, "");
  // True even when the body failed, since that is already recorded above:
  // ASSERT_TRUE(InChild(...)) stops a test only when there was no child.
  return true;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory is listed in no set order; sorting lets the cases compare whole lists and go
  // through the damaged copies from oldest to newest by name.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> DamagedCopies(const fs::path& folder) {
  std::vector<std::string> copies;
  for (const std::string& name : FilesIn(folder)) {
    if (name.rfind("save.json.bad-", 0) == 0) copies.push_back(name);
  }
  return copies;
}

class SaveFileCases : public ::testing::Test {
 protected:
  // `temp` is built before this body runs, so Folder() can use it. The folder is made up front
  // because FilesIn() throws on a missing one.
  SaveFileCases() {
    fs::create_directories(Folder());
    engine::Platform::SetDataFolder(Folder());
  }
  ~SaveFileCases() override { engine::Platform::SetDataFolder({}); }

  fs::path Folder() const { return temp.Root() / "data"; }
  fs::path SavePath() const { return Folder() / "save.json"; }

  engine::TempFolder temp;
  engine::LogCapture log;
};

TEST_F(SaveFileCases, AValidFileThatCannotBeReadIsReportedAndNeverWrittenOver) {
  WriteText(SavePath(), Saved(12));
  fs::permissions(SavePath(), fs::perms::none);
  // Root reads any file; the case runs as the user "nobody", who may enter the folders.
  fs::permissions(temp.Root(), fs::perms::all);
  fs::permissions(Folder(), fs::perms::all);
  const bool root = ::geteuid() == 0;
  ASSERT_TRUE(InChild([&]() -> std::string {
    // The group goes first: after setuid() the process no longer has the right to change it. Run
    // by another user, the child stays as it is, since the file's empty permissions already shut
    // out its owner.
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return "cannot become nobody";
    engine::LogCapture childLog;
    SaveFile file = SaveFile::Open("save.json");
    if (!file.IsUnreadable() || file.IsDamaged()) return "an unreadable file must not count as damage";
    if (file.Load("Progress", Progress{}).level != 1) return "the default must be played";
    const auto errors = childLog.Texts(LogLevel::Error);
    if (errors.size() != 1 ||
        errors[0].find(SavePath().string() + " cannot be read: Permission denied") == std::string::npos) {
      return "one error naming the file and the reason, got " + std::to_string(errors.size());
    }
    file.Save("Progress", Progress{2, ""});
    if (file.Sync() || file.Sync()) return "a save over an unreadable file must be refused";
    // One error from opening and one from the first refusal make two; the second refusal adds
    // none.
    if (childLog.Texts(LogLevel::Error).size() != 2) return "the refusal is reported once";
    return "";
  }));
  fs::permissions(SavePath(), fs::perms::owner_all);
  EXPECT_EQ(ReadText(SavePath()), Saved(12)) << "the player's file must stay as it was";
  EXPECT_TRUE(DamagedCopies(Folder()).empty()) << "and must not be moved aside";
}

TEST_F(SaveFileCases, EachDamageKeepsACopyOfItsOwnAndOnlyTheNewestCopiesStay) {
  std::vector<std::string> damaged;
  // Each round damages the good file the round before has written, so seven damaged files pass
  // through one path.
  for (int i = 0; i < 7; ++i) {
    damaged.push_back("{damage " + std::to_string(i));
    WriteText(SavePath(), damaged.back());
    SaveFile file = SaveFile::Open("save.json");
    file.Save("Progress", Progress{i + 2, ""});
    ASSERT_TRUE(file.Sync());
  }
  const std::vector<std::string> copies = DamagedCopies(Folder());
  ASSERT_EQ(copies.size(), SaveFile::kDamagedCopiesKept);
  // Copies made within one second are told apart by a number; none overwrote another.
  for (std::size_t i = 0; i < copies.size(); ++i) {
    // The kept copies match the end of the list: with n copies of the seven texts, copy i holds
    // text 7 - n + i, and the last copy holds "{damage 6".
    EXPECT_EQ(ReadText(Folder() / copies[i]), damaged[damaged.size() - copies.size() + i]) << copies[i];
  }
  EXPECT_EQ(SaveFile::Open("save.json").Load("Progress", Progress{}).level, 8);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 7u) << "one error per damaged file, at its opening";
}

TEST_F(SaveFileCases, AFullDiskLeavesTheOldFileWholeWhetherItWasDamagedOrNot) {
  struct Case {
    const char* name;
    std::string before;  // the file on disk, larger than the child may write
  };
  // Trailing spaces are legal in JSON, so the good file stays good while growing past the child's
  // limit of 1000 bytes.
  const std::string padding(4000, ' ');
  const Case cases[] = {
      {"a good file", Saved(5) + padding},
      {"a damaged file, whose copy cannot be made either", "{damaged" + padding},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : FilesIn(Folder())) fs::remove(Folder() / name);
    WriteText(SavePath(), c.before);
    // By default SIGXFSZ kills a process that writes past its limit; once it is ignored, the write
    // fails with an error that Sync() can handle.
    ASSERT_TRUE(InChild([&]() -> std::string {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{1000, 1000};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot limit the file size";
      SaveFile file = SaveFile::Open("save.json");
      file.Save("Progress", Progress{6, std::string(3000, 'x')});
      // Started after Open(), so the damaged file's opening error stays out and both cases expect
      // the same count.
      engine::LogCapture childLog;
      if (file.Sync()) return "a write that did not fit must fail";
      if (childLog.Texts(LogLevel::Error).size() != 1) return "one error for the failed save";
      return "";
    }));
    EXPECT_EQ(ReadText(SavePath()), c.before);
    EXPECT_EQ(FilesIn(Folder()), std::vector<std::string>{"save.json"})
        << "no half-written file stays behind";
  }
}

TEST_F(SaveFileCases, AFailedWriteIsReportedAndTheNextSyncThatCanWritesTheValue) {
  WriteText(SavePath(), Saved(5));
  ASSERT_TRUE(InChild([&]() -> std::string {
    ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; with the hard one left open the process may lift it again
    // below. The old file's 59 bytes fit in 200, the new value's 1000 characters do not.
    rlimit limit{200, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot limit the file size";
    SaveFile file = SaveFile::Open("save.json");
    file.Save("Progress", Progress{6, std::string(1000, 'x')});
    engine::LogCapture childLog;
    if (file.Sync()) return "a write that did not fit must fail";
    const auto errors = childLog.Texts(LogLevel::Error);
    if (errors.size() != 1 || errors[0].rfind("SaveFile::Sync(): cannot write ", 0) != 0 ||
        errors[0].find(SavePath().string() + " is unchanged") == std::string::npos) {
      return "one error naming the file, got " + (errors.empty() ? std::string("none") : errors[0]);
    }
    if (ReadText(SavePath()) != Saved(5)) return "the old file must stay whole";
    limit.rlim_cur = RLIM_INFINITY;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot lift the limit";
    // No Save() in between: the failed Sync() must not have dropped the pending value.
    if (!file.Sync()) return "the value is still in memory for the next sync";
    return "";
  }));
  EXPECT_EQ(SaveFile::Open("save.json").Load("Progress", Progress{}).level, 6);
}

TEST_F(SaveFileCases, TwoGamesSavingAtOnceNeverReportAFaultThatDidNotHappen) {
  // Two files on one path in this process, their syncs interleaved...
  SaveFile first = SaveFile::Open("save.json");
  SaveFile second = SaveFile::Open("save.json");
  for (int i = 0; i < 20; ++i) {
    first.Save("Progress", Progress{i, "first"});
    second.Save("Progress", Progress{i, "second"});
    EXPECT_TRUE(first.Sync());
    EXPECT_TRUE(second.Sync());
  }
  // ...and two processes saving as fast as they can.
  const pid_t other = ::fork();
  // InChild() does not fit here, as it waits for its child to end, and these two must save at the
  // same time.
  ASSERT_GE(other, 0);
  if (other == 0) {
    engine::LogCapture quiet;
    SaveFile file = SaveFile::Open("save.json");
    int failures = 0;
    for (int i = 0; i < 200; ++i) {
      file.Save("Progress", Progress{i, "child"});
      failures += file.Sync() ? 0 : 1;
    }
    _exit(failures == 0 && quiet.Texts(LogLevel::Error).empty() ? 0 : 1);
  }
  for (int i = 0; i < 200; ++i) {
    first.Save("Progress", Progress{i, "parent"});
    EXPECT_TRUE(first.Sync());
  }
  int status = 0;
  ::waitpid(other, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other game reported a failure";
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
  EXPECT_NO_THROW((void)nlohmann::json::parse(ReadText(SavePath())));
  EXPECT_EQ(FilesIn(Folder()), std::vector<std::string>{"save.json"});
}

TEST_F(SaveFileCases, TemporaryFilesOfKilledRunsGoAtTheNextStartAndThoseOfLiveGamesStay) {
  WriteText(SavePath(), Saved(3));
  // A process id that is not running: the largest the system can hand out, plus one.
  WriteText(Folder() / "save.json.tmp-999999999-1", "half");
  // The parent process is surely running and is not this one, so its file counts as another live
  // game's.
  const std::string live = "save.json.tmp-" + std::to_string(::getppid()) + "-1";
  WriteText(Folder() / live, "being written");
  WriteText(Folder() / "save.json.tmp-999999998-1/keep.txt", "a folder is not ours");
  SaveFile file = SaveFile::Open("save.json");
  EXPECT_EQ(file.Load("Progress", Progress{}).level, 3);
  // The listing follows no Save() or Sync(), so opening and loading alone must clean up. Names
  // sort as text: a process id such as 4242 comes before 999999998.
  EXPECT_EQ(FilesIn(Folder()), (std::vector<std::string>{"save.json", live, "save.json.tmp-999999998-1"}));
}

}  // namespace
