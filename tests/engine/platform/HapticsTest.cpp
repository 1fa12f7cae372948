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
  // Two failed calls must leave a single Info entry. A missing device is a normal state here, so
  // it counts as neither an error nor a warning.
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

namespace {

TEST(Haptics, ARecorderTakesThePulsesInTheirRangesAndTheDeviceIsLeftAlone) {
  engine::LogCapture log;
  std::vector<engine::HapticPulse> pulses;
  // The recorder is handed a pointer to a local vector, so it has to be unset with nullptr before
  // the test returns.
  engine::Haptics::RecordInto(&pulses);
  EXPECT_TRUE(engine::Haptics::Vibrate(0.03f, 0.4f));
  EXPECT_TRUE(engine::Haptics::Vibrate(5.0f, 2.0f));
  EXPECT_TRUE(engine::Haptics::Vibrate());
  engine::Haptics::RecordInto(nullptr);
  // The values are limited before they are recorded: 5.0 and 2.0 both arrive as 1.0, while 0.03
  // and 0.4 pass unchanged. The last pair shows what a call without arguments stands for, 0.2 and
  // 1.0.
  const std::vector<engine::HapticPulse> expected = {{0.03f, 0.4f}, {1.0f, 1.0f}, {0.2f, 1.0f}};
  EXPECT_EQ(pulses, expected);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Info).empty()) << "no device was looked for";
}

}  // namespace
