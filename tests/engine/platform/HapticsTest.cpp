// Vibration on a machine without a vibration device.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

namespace {

TEST(Haptics, WithoutADeviceVibrateDoesNothingAndSaysSoOnce) {
  engine::LogCapture log;
  EXPECT_FALSE(engine::Haptics::Vibrate());
  if (SDL_NumHaptics() > 0) GTEST_SKIP() << "this machine has a haptic device";
  EXPECT_FALSE(engine::Haptics::Vibrate());
  EXPECT_EQ(log.Texts(engine::LogLevel::Info).size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Haptics::Vibrate(): "));
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
  // Closing and vibrating again starts over without trouble.
  engine::Haptics::Close();
  EXPECT_FALSE(engine::Haptics::Vibrate());
  engine::Haptics::Close();
}

}  // namespace
