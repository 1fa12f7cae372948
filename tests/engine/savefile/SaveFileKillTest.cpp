// A game killed at any moment while saving leaves a file that reads back with the last level it
// finished saving or the one it was saving: a child process saves levels 1 to 200, telling the
// parent after each save, and the parent kills it at a moment picked by a seeded generator.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Platform.h"
#include "engine/savefile/SaveFile.h"
#include "engine/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Progress {
  M3D_RECORD(Progress)
  static void Describe(engine::TypeBuilder<Progress>& type) { type.Field("level", &Progress::level); }
  int level = 1;
};

constexpr int kSaves = 200;

[[noreturn]] void SaveLevelsAndReport(int reportTo) {
  engine::LogCapture quiet;
  engine::SaveFile file = engine::SaveFile::Open("save.json");
  for (int level = 1; level <= kSaves; ++level) {
    file.Save("Progress", Progress{level});
    if (!file.Sync()) _exit(2);
    if (::write(reportTo, &level, sizeof level) != sizeof level) _exit(3);
  }
  _exit(0);
}

TEST(SaveFileKill, AKillAtAnyMomentLeavesTheLastOrThePreviousLevel) {
  std::mt19937 random(20261225);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    engine::TempFolder folder;
    engine::Platform::SetDataFolder(folder.Root());
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(reports[0]);
      SaveLevelsAndReport(reports[1]);
    }
    ::close(reports[1]);

    // Wait for a random number of finished saves, then a random moment inside the next one.
    const int waitFor = std::uniform_int_distribution<int>(0, kSaves - 1)(random);
    const int pause = std::uniform_int_distribution<int>(0, 3000)(random);
    int finished = 0;
    int level = 0;
    while (finished < waitFor && ::read(reports[0], &level, sizeof level) == sizeof level) finished = level;
    std::this_thread::sleep_for(std::chrono::microseconds(pause));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reports written before the kill are still in the pipe.
    while (::read(reports[0], &level, sizeof level) == sizeof level) finished = level;
    ::close(reports[0]);
    engine::Platform::SetDataFolder({});

    const fs::path save = folder.Root() / "save.json";
    if (!fs::exists(save)) {
      EXPECT_EQ(finished, 0) << "a finished save must be on disk";
      continue;
    }
    std::ifstream in(save);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json stored = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(stored.is_discarded()) << "the file must always parse: " << text.str();
    const int saved = stored["Progress"]["value"]["level"].get<int>();
    EXPECT_TRUE(saved == finished || saved == finished + 1)
        << "saved " << saved << " after " << finished << " finished saves";
  }
}

}  // namespace
