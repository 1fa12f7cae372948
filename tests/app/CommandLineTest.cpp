/*
 * Pins down how command lines are parsed, which ones are refused and with what words, and how a
 * replay combines a recorded command line with its own. A failure comes back as an empty result
 * with the reason in error. The tests therefore assert a result before they read through it, and
 * print error when that assertion fails.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ReadsEveryOption) {
  std::string error;
  // A value follows its option as a separate argument, while --headless and --autoplay stand
  // alone. --headless is accepted here because --frames comes with it.
  auto options = app::ParseCommandLine(
      {"--headless", "--frames", "300", "--scene", "Sandbox", "--assets", "/tmp/a", "--seed", "7",
       "--screenshot", "out.png", "--size", "1080x1920", "--merge", "drag",
       "--save-dir", "/tmp/save", "--autoplay"},
      error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->frames, 300);
  EXPECT_EQ(options->scene, "Sandbox");
  EXPECT_EQ(options->assets, "/tmp/a");
  EXPECT_EQ(options->seed, 7u);
  EXPECT_EQ(options->screenshot, "out.png");
  EXPECT_EQ(options->width, 1080);
  EXPECT_EQ(options->height, 1920);
  EXPECT_EQ(options->merge, "drag");
  EXPECT_EQ(options->saveDir, "/tmp/save");
  EXPECT_TRUE(options->autoplay);
}

TEST(CommandLine, DefaultsToTheLoadingScene) {
  std::string error;
  // An empty list is valid: --frames is required only together with --headless.
  auto options = app::ParseCommandLine({}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->scene, "Loading");
  EXPECT_FALSE(options->headless);
}

TEST(CommandLine, RejectsBadInputWithAReadableReason) {
  struct Case {
    std::vector<std::string> args;
    // A part of the expected message, looked up with find, so a case can quote just the words that
    // matter.
    const char* reason;
  };
  // The cases cover missing values, malformed ones and options that do not go together. "540"
  // fails for its form, while "4x4" is well formed but below the 16 pixel minimum.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a number of frames"},
      {{"--frames", "ten"}, "--frames needs a whole number of at least 0, not \"ten\""},
      {{"--frames", "-3"}, "--frames needs a whole number of at least 0"},
      {{"--headless"}, "--headless needs --frames N"},
      {{"--seed", "x"}, "--seed needs a whole number"},
      {{"--fast"}, "unknown option \"--fast\""},
      {{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "4x4"}, "each 16 to 8192 pixels"},
      {{"--screenshot"}, "--screenshot needs a file name"},
      {{"--merge", "swipe"}, "--merge needs tap or drag, not \"swipe\""},
      {{"--record"}, "--record needs a file name"},
      {{"--replay", "run.jsonl", "--scene", "Main"}, "--replay takes the scene, seed, size"},
      {{"--replay", "run.jsonl", "--autoplay"}, "give only --screenshot, --save-dir, --assets and --frames"},
      {{"--replay", "run.jsonl", "--record", "again.jsonl"}, "--replay takes"},
      {{"--record", "run.jsonl", "--check-levels"}, "--record keeps a played run"},
  };
  for (const Case& c : cases) {
    // Names the option in a failure's output, since all cases share the same two checks. front()
    // needs each case to have at least one argument.
    SCOPED_TRACE(c.args.front());
    std::string error;
    EXPECT_FALSE(app::ParseCommandLine(c.args, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(CommandLine, AReplayRunsTheRecordedCommandLineHeadlessWithItsOwnOutputs) {
  std::string error;
  const auto given = app::ParseCommandLine(
      {"--replay", "run.jsonl", "--headless", "--screenshot", "again.png", "--save-dir", "/tmp/again"}, error);
  ASSERT_TRUE(given) << error;
  // Gives its own --screenshot and --save-dir, which clash with the replay's on purpose. It has no
  // --seed or --size; those values reach ReplayOptions as the arguments 42, 1080 and 1920.
  const std::vector<std::string> recorded = {"--frames",  "900",       "--autoplay",  "--merge",    "drag",
                                             "--record",  "run.jsonl", "--screenshot", "first.png", "--save-dir",
                                             "/tmp/first", "--assets", "/tmp/assets"};
  auto replay = app::ReplayOptions(*given, recorded, 42, 1080, 1920, 900, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_TRUE(replay->headless);  // the recorded run was a window's
  EXPECT_TRUE(replay->autoplay);
  EXPECT_EQ(replay->merge, "drag");
  EXPECT_EQ(replay->seed, 42u);
  EXPECT_EQ(replay->width, 1080);
  EXPECT_EQ(replay->height, 1920);
  EXPECT_EQ(replay->frames, 900);
  // The replay names no assets folder, so the recorded one is kept.
  EXPECT_EQ(replay->assets, "/tmp/assets");
  EXPECT_EQ(replay->screenshot, "again.png");  // never the recorded run's files
  EXPECT_EQ(replay->saveDir, "/tmp/again");
  // The recorded line has --record run.jsonl, the very file being replayed, so carrying it over
  // would aim the output at the input.
  EXPECT_TRUE(replay->record.empty());
  EXPECT_EQ(replay->replay, "run.jsonl");

  // Names no outputs at all, which shows that the recorded first.png and /tmp/first are dropped
  // rather than inherited. Its 10 frames also win over the recorded 900.
  const auto shorter = app::ParseCommandLine({"--replay", "run.jsonl", "--frames", "10"}, error);
  ASSERT_TRUE(shorter) << error;
  replay = app::ReplayOptions(*shorter, recorded, 42, 540, 960, 900, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->frames, 10);
  EXPECT_TRUE(replay->screenshot.empty());
  EXPECT_TRUE(replay->saveDir.empty());

  // A recorded line goes through the parser's checks too: the reason is the one "--fast" gets
  // above, with a prefix that tells it came from the recording.
  EXPECT_FALSE(app::ReplayOptions(*shorter, {"--fast"}, 1, 540, 960, 1, error));
  EXPECT_NE(error.find("the recorded command line cannot be replayed: unknown option \"--fast\""), std::string::npos)
      << error;
}

}  // namespace
