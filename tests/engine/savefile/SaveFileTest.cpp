/*
 * Runs a save file through everyday use and through damage, in a real temporary folder. Values go
 * in under keys with Save(), reach the disk at Sync(), and are mostly read back through a second
 * SaveFile opened on the same path, so that the answer comes from the disk and not from memory.
 * The fixture redirects the platform's data folder, against which relative names are resolved, and
 * captures the log, whose errors the tests count. Damage is planted as raw text with WriteText(),
 * and the copies set aside at the next save are found with DamagedCopies().
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Platform.h"
#include "engine/savefile/SaveFile.h"
#include "engine/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SaveFile;

struct Progress {
  M3D_RECORD(Progress)
  static void Describe(engine::TypeBuilder<Progress>& type) {
    // These names are the keys of the record's object in the stored JSON.
    type.Field("level", &Progress::level);
    type.Field("volume", &Progress::volume);
    type.Field("name", &Progress::name);
  }
  int level = 1;
  float volume = 0.5f;
  std::string name = "you";
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
  // statement, so the whole text is in the file for the next line.
  std::ofstream(path, std::ios::binary) << text;
}

fs::path WithSuffix(fs::path path, const char* suffix) { return path += suffix; }

// The copies of damaged files kept beside the save file ("save.json.bad-<time stamp>...").
std::vector<fs::path> DamagedCopies(const fs::path& save) {
  std::vector<fs::path> copies;
  // No folder means no copies; the iterator below would throw on a missing one.
  if (!fs::exists(save.parent_path())) return copies;
  for (const auto& entry : fs::directory_iterator(save.parent_path())) {
    if (entry.path().filename().string().rfind(save.filename().string() + ".bad-", 0) == 0) copies.push_back(entry.path());
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

// Each test gets a data folder of its own in place of the player's.
class SaveFileTest : public ::testing::Test {
 protected:
  // Only names the folder and does not create it, so that the tests also see a first Sync() make
  // it.
  SaveFileTest() { engine::Platform::SetDataFolder(DataFolder()); }
  ~SaveFileTest() override { engine::Platform::SetDataFolder({}); }

  fs::path DataFolder() const { return temp.Root() / "data"; }
  fs::path SavePath() const { return DataFolder() / "save.json"; }

  engine::TempFolder temp;
  engine::LogCapture log;
};

TEST_F(SaveFileTest, HelloWorldSavesSyncsAndReadsBackARecordByKey) {
  SaveFile file = SaveFile::Open("save.json");
  EXPECT_EQ(file.Path(), SavePath());
  EXPECT_EQ(file.Load("Progress", Progress{}).level, 1);

  file.Save("Progress", Progress{7, 0.25f, "Ada"});
  EXPECT_FALSE(fs::exists(SavePath())) << "Save() must stay in memory until Sync()";
  ASSERT_TRUE(file.Sync());

  const nlohmann::json stored = nlohmann::json::parse(ReadText(SavePath()));
  // 0.25 has an exact binary form, so the float survives the way to text and back and the objects
  // compare equal.
  EXPECT_EQ(stored, nlohmann::json::parse(R"({"Progress": {"__type": "Progress",
      "value": {"level": 7, "volume": 0.25, "name": "Ada"}}})"));
  const std::string text = ReadText(SavePath());
  // Equality of parsed objects ignores the order of keys, so the order is checked on the raw text.
  EXPECT_LT(text.find("\"__type\""), text.find("\"value\"")) << text;

  SaveFile again = SaveFile::Open("save.json");
  Progress loaded = again.Load("Progress", Progress{});
  EXPECT_EQ(loaded.level, 7);
  EXPECT_FLOAT_EQ(loaded.volume, 0.25f);
  EXPECT_EQ(loaded.name, "Ada");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(DataFolder()), fs::directory_iterator()), 1)
      << "no temporary file stays behind";
}

TEST_F(SaveFileTest, EveryKindOfValueRoundTripsUnderItsOwnKey) {
  {
    SaveFile file = SaveFile::Open("save.json");
    file.Save("count", 42);
    // Needs 41 bits, so a value squeezed through a 32-bit integer would not come back.
    file.Save("big", std::int64_t{1} << 40);
    file.Save("ratio", 0.75f);
    file.Save("muted", true);
    file.Save("player", std::string("Grace"));
    file.Save("Progress", Progress{3, 1.0f, "x"});
    ASSERT_TRUE(file.Sync());
  }
  SaveFile file = SaveFile::Open("save.json");
  // Keys come sorted by their bytes, not in the order of saving, so the capital P stands before
  // the small letters.
  EXPECT_EQ(file.Keys(), (std::vector<std::string>{"Progress", "big", "count", "muted", "player", "ratio"}));
  EXPECT_EQ(file.Load("count", 0), 42);
  EXPECT_EQ(file.Load("big", std::int64_t{0}), std::int64_t{1} << 40);
  EXPECT_FLOAT_EQ(file.Load("ratio", 0.0f), 0.75f);
  EXPECT_TRUE(file.Load("muted", false));
  EXPECT_EQ(file.Load("player", std::string()), "Grace");
  EXPECT_EQ(file.Load("Progress", Progress{}).level, 3);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFileTest, AMissingFileOrKeyGivesTheDefaultSilentlyAndWritesNothing) {
  SaveFile fresh = SaveFile::Open("save.json");
  // Level 4 is this caller's default; the record's own would be 1.
  EXPECT_EQ(fresh.Load("Progress", Progress{4, 0.5f, "d"}).level, 4);
  EXPECT_FALSE(fresh.HasKey("Progress"));
  EXPECT_FALSE(fresh.IsDamaged());
  EXPECT_FALSE(fs::exists(SavePath()));

  WriteText(SavePath(), R"({"Other": {"__type": "int", "value": 1}})");
  SaveFile other = SaveFile::Open("save.json");
  EXPECT_EQ(other.Load("Progress", Progress{}).level, 1);
  EXPECT_EQ(other.Load("count", 9), 9);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFileTest, KeysThatWereNeverLoadedAreKeptOnSave) {
  // Nothing here describes a Settings type, so the entry has to pass through as plain JSON, with
  // nested values of mixed types.
  const nlohmann::json other = nlohmann::json::parse(
      R"({"__type": "Settings", "value": {"music": false, "future": [1, 2, {"deep": "x"}]}})");
  WriteText(SavePath(), nlohmann::json{{"Settings", other},
                                       {"Progress", {{"__type", "Progress"}, {"value", {{"level", 2}}}}}}
                            .dump());

  SaveFile file = SaveFile::Open("save.json");
  file.Save("Progress", Progress{5, 0.5f, "y"});
  ASSERT_TRUE(file.Sync());

  const nlohmann::json stored = nlohmann::json::parse(ReadText(SavePath()));
  EXPECT_EQ(stored["Settings"], other);
  EXPECT_EQ(stored["Progress"]["value"]["level"], 5);
}

TEST_F(SaveFileTest, DeletedKeysLeaveTheFileAtTheNextSync) {
  SaveFile file = SaveFile::Open("save.json");
  file.Save("a", 1);
  file.Save("b", 2);
  // Puts both keys on disk, so that the later Sync() has to remove one.
  ASSERT_TRUE(file.Sync());
  file.Delete("a");
  file.Delete("never there");
  ASSERT_TRUE(file.Sync());
  EXPECT_EQ(SaveFile::Open("save.json").Keys(), std::vector<std::string>{"b"});
}

// A damaged file of each kind: one error naming the file, the defaults, the file untouched until
// the next save, and then a copy of it beside the new file.
TEST_F(SaveFileTest, ADamagedFileGivesOneErrorAndDefaultsAndIsKeptAsideWhenSaving) {
  // Kept under a key the game never loads, a value this deep once overflowed the stack at save.
  const std::string deep = R"({"Other": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  struct Case {
    const char* name;
    // Borrowed: `deep` must outlive the table, whose last-but-one entry points into it.
    const char* text;
    const char* fragment;  // what the error must say, besides the file's name
  };
  // Some texts fail as JSON or as a whole file, others only when an entry is read as a Progress;
  // the loop therefore counts errors after both Open() and Load().
  const Case cases[] = {
      {"cut short", R"({"Progress": {"__type": "Progress", "value": {"lev)", "not valid JSON"},
      {"empty", "", "not valid JSON"},
      {"not JSON at all", "\x01\x02garbage", "not valid JSON"},
      {"an array of keys", "[1, 2]", "holds an array, expected an object of saved keys"},
      {"an entry that is not an object", R"({"Progress": 3})", "at Progress: expected an entry"},
      {"an entry without a value", R"({"Progress": {"__type": "Progress"}})",
       "at Progress: expected an entry"},
      {"an entry of another type", R"({"Progress": {"__type": "Settings", "value": {"level": 8}}})",
       "at Progress.__type: expected \"Progress\""},
      {"a field of the wrong type", R"({"Progress": {"__type": "Progress", "value": {"level": "eight"}}})",
       "at Progress.value.level: expected an integer, got a string"},
      {"a record that is not an object", R"({"Progress": {"__type": "Progress", "value": [8]}})",
       "at Progress.value: expected an object"},
      {"a number too large for any number type", R"({"Progress": {"__type": "Progress", "value": {"level": 1e999}}})",
       "is not valid JSON (line 1, column 56 (byte 55): number overflow parsing '1e999')"},
      {"a value nested far too deeply", deep.c_str(), "values nest deeper than 128 levels"},
      {"an integer beyond the field's type",
       R"({"Progress": {"__type": "Progress", "value": {"level": 99999999999}}})",
       "at Progress.value.level: expected an integer from -2147483648 to 2147483647, got 99999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty log and no copies, since the counts below are exact.
    log.Clear();
    for (const fs::path& copy : DamagedCopies(SavePath())) fs::remove(copy);
    WriteText(SavePath(), c.text);

    SaveFile file = SaveFile::Open("save.json");
    // The entry of another type holds level 8, so getting 1 shows that its value was not taken.
    EXPECT_EQ(file.Load("Progress", Progress{}).level, 1);
    EXPECT_TRUE(file.IsDamaged());
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(SavePath().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
    EXPECT_EQ(ReadText(SavePath()), c.text) << "the damaged file must stay until the game saves";

    file.Save("Progress", Progress{2, 0.5f, "z"});
    ASSERT_TRUE(file.Sync());
    const std::vector<fs::path> copies = DamagedCopies(SavePath());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadText(copies[0]), c.text);
    // The Sync() replaced the damage with a good file, so the state must clear.
    EXPECT_FALSE(file.IsDamaged());
    EXPECT_EQ(SaveFile::Open("save.json").Load("Progress", Progress{}).level, 2);
    // Still the one error from above: setting the copy aside and opening the new file again report
    // nothing.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  }
}

TEST_F(SaveFileTest, AFieldThatCannotBeReadKeepsItsDefaultWhileTheOthersLoad) {
  // Three situations in one record: a level of the wrong type, a good volume, and a name that is
  // missing.
  WriteText(SavePath(), R"({"Progress": {"__type": "Progress", "value": {"level": true, "volume": 0.125}}})");
  SaveFile file = SaveFile::Open("save.json");
  Progress loaded = file.Load("Progress", Progress{});
  EXPECT_EQ(loaded.level, 1);
  EXPECT_FLOAT_EQ(loaded.volume, 0.125f);
  EXPECT_EQ(loaded.name, "you");
  // The wrong level makes the one error; the missing name keeps its default silently.
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(SaveFileTest, TheBadCopyKeepsTheDamagedTextAcrossLaterSaves) {
  WriteText(SavePath(), "{oops");
  SaveFile file = SaveFile::Open("save.json");
  file.Save("count", 1);
  ASSERT_TRUE(file.Sync());
  file.Save("count", 2);
  // The first Sync() replaced the damage, so this one finds a good file and must make no second
  // copy.
  ASSERT_TRUE(file.Sync());
  const std::vector<fs::path> copies = DamagedCopies(SavePath());
  ASSERT_EQ(copies.size(), 1u) << "a good file is no damage: one copy only";
  EXPECT_EQ(ReadText(copies[0]), "{oops");
  EXPECT_EQ(SaveFile::Open("save.json").Load("count", 0), 2);
}

TEST_F(SaveFileTest, APathThatIsAFolderIsReportedAndPlayGoesOnWithDefaults) {
  // Makes a folder at the save file's own path.
  fs::create_directories(SavePath());
  SaveFile file = SaveFile::Open("save.json");
  EXPECT_EQ(file.Load("count", 3), 3);
  const std::vector<std::string> errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(SavePath().string() + " is not a file"), std::string::npos) << errors[0];
}

TEST_F(SaveFileTest, AFolderThatCannotBeWrittenLeavesTheOldFileWhole) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: every folder is writable";
  SaveFile file = SaveFile::Open("save.json");
  file.Save("count", 1);
  ASSERT_TRUE(file.Sync());
  const std::string before = ReadText(SavePath());

  // Without the write right no new file can be made in the folder, while its files can still be
  // reached and read.
  fs::permissions(DataFolder(), fs::perms::owner_read | fs::perms::owner_exec);
  file.Save("count", 2);
  const bool written = file.Sync();
  // Restored before the checks, so that the temporary folder can be emptied when the test ends.
  fs::permissions(DataFolder(), fs::perms::owner_all);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadText(SavePath()), before);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(SaveFileTest, FoldersOnTheWayAreMadeWhenWritingAndAbsolutePathsAreKept) {
  SaveFile nested = SaveFile::Open("slots/first/save.json");
  EXPECT_EQ(nested.Path(), DataFolder() / "slots/first/save.json");
  EXPECT_FALSE(fs::exists(DataFolder() / "slots")) << "opening alone writes nothing";
  nested.Save("count", 1);
  ASSERT_TRUE(nested.Sync());
  EXPECT_TRUE(fs::is_regular_file(DataFolder() / "slots/first/save.json"));

  // Lies beside the data folder, so a path wrongly joined to it would show.
  const fs::path elsewhere = temp.Root() / "elsewhere/save.json";
  SaveFile absolute = SaveFile::Open(elsewhere);
  EXPECT_EQ(absolute.Path(), elsewhere);
  absolute.Save("count", 1);
  ASSERT_TRUE(absolute.Sync());
  EXPECT_TRUE(fs::is_regular_file(elsewhere));
}

TEST_F(SaveFileTest, StringsThatAreNotUtf8AreWrittenInsteadOfFailing) {
  SaveFile file = SaveFile::Open("save.json");
  // A lone 0xE9 is é in Latin-1 but an unfinished sequence in UTF-8, which nlohmann's dump()
  // throws on by default.
  file.Save("player", std::string("caf\xE9"));
  ASSERT_TRUE(file.Sync());
  // Only the key is checked: which text stands in for the bad byte is left open.
  EXPECT_TRUE(SaveFile::Open("save.json").HasKey("player"));
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
