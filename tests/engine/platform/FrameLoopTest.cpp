/*
 * Checks the order in which RunFrameLoop() drives a loop and lets it go, and how a named probe
 * answers, is replaced and is removed. CountingLoop writes what it is asked into a vector that
 * belongs to the test, so the whole sequence can be compared as one list after the loop is gone.
 * The probe test works on a name of its own and takes its function out again at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FrameLoop.h"
#include "engine/platform/Probes.h"

namespace engine {
namespace {

// A loop that runs `frames` frames and notes what the platform asked of it.
class CountingLoop final : public FrameLoop {
 public:
  CountingLoop(int frames, std::vector<std::string>& calls) : frames_(frames), calls_(calls) {}
  // The vector is held by reference, so this last entry can still be read after the loop has died.
  ~CountingLoop() override { calls_.push_back("destroyed"); }
  bool Frame() override {
    // The refusing call leaves no entry: with 3 frames the fourth call returns false and the list
    // still ends at "frame 3".
    if (ran_ == frames_) return false;
    calls_.push_back("frame " + std::to_string(++ran_));
    return true;
  }
  int Finish() override {
    calls_.push_back("finish");
    return 7;
  }

 private:
  int frames_;
  int ran_ = 0;
  std::vector<std::string>& calls_;
};

TEST(FrameLoop, RunsTheFramesUntilOneSaysStopThenFinishesAndLetsTheLoopGo) {
  std::vector<std::string> calls;
  EXPECT_EQ(RunFrameLoop(std::make_unique<CountingLoop>(3, calls)), 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"frame 1", "frame 2", "frame 3", "finish", "destroyed"}));
}

TEST(FrameLoop, ALoopWithNoFrameToRunStillFinishes) {
  std::vector<std::string> calls;
  EXPECT_EQ(RunFrameLoop(std::make_unique<CountingLoop>(0, calls)), 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"finish", "destroyed"}));
}

TEST(Probes, ReportWhatTheirFunctionSaysUntilReplacedOrRemoved) {
  EXPECT_EQ(Probes::Report("test.unknown"), "");
  int asked = 0;
  Probes::Set("test.count", [&asked] { return std::to_string(++asked); });
  EXPECT_EQ(Probes::Report("test.count"), "1");
  EXPECT_EQ(Probes::Report("test.count"), "2");
  Probes::Set("test.count", [] { return std::string("{\"replaced\": true}"); });
  EXPECT_EQ(Probes::Report("test.count"), "{\"replaced\": true}");
  Probes::Set("test.count", nullptr);
  EXPECT_EQ(Probes::Report("test.count"), "");
  // The count stays at 2 because neither replacing nor removing the probe ran the old function
  // again.
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace engine
