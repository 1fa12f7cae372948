#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ReadsEveryOption) {
  std::string error;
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
  auto options = app::ParseCommandLine({}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->scene, "Loading");
  EXPECT_FALSE(options->headless);
}

TEST(CommandLine, RejectsBadInputWithAReadableReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::string error;
    EXPECT_FALSE(app::ParseCommandLine(c.args, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
