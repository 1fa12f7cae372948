// The committed sounds of the game, as tools/make_sounds.sh made them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/testing/TestEngine.h"

namespace {

// File names without the extension; a sound left out of this list is not checked.
const char* const kSounds[] = {"pick",     "drop",  "merge",  "wrong", "snap",
                               "complete", "level", "button", "coins"};

// The loudness of the loudest 50 ms of the clip, in dB below full scale (RMS).
double LoudestWindowDb(const engine::AudioClip& clip) {
  const std::vector<std::int16_t>& s = clip.Samples();
  // Counted in samples over all channels: at 48000 Hz in stereo it is 2400 * 2 = 4800.
  const std::size_t window = static_cast<std::size_t>(clip.SampleRate() * 0.05) * clip.Channels();
  double best = 0, sum = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    sum += double(s[i]) * s[i];
    // Drops the sample that just left the window, so the sum is updated rather than recomputed.
    // Squares of 16-bit samples are whole numbers small enough for a double to add and subtract
    // exactly, so no error builds up.
    if (i >= window) sum -= double(s[i - window]) * s[i - window];
    if (i + 1 >= window) best = std::max(best, sum / double(window));
  }
  // A clip shorter than the window is averaged over its own length, with the divisor kept at 1 or
  // more for an empty one.
  if (s.size() < window) best = sum / double(std::max<std::size_t>(s.size(), 1));
  // The mean is already a square, hence 10 and not 20: a steady 16384 gives a ratio of 0.25, about
  // -6 dB.
  return 10.0 * std::log10(best / (32768.0 * 32768.0));
}

int PeakOf(const engine::AudioClip& clip, std::size_t from, std::size_t to) {
  int peak = 0;
  to = std::min(to, clip.Samples().size());
  // Widened to int first, because -32768 has no positive counterpart in 16 bits.
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int(clip.Samples()[i])));
  return peak;
}

TEST(GameSoundFiles, EveryOneIsShortSoftInItsAttackAndAsLoudAsTheOthers) {
  const std::filesystem::path root = engine::TestEngine::DefaultAssetsRoot() / "sounds";
  // No level can exceed 0 dB, and real sounds lie far above -200, so the first clip replaces both
  // starting values.
  double quietest = 0, loudest = -200;
  for (const char* name : kSounds) {
    SCOPED_TRACE(name);
    const std::string file = std::string(name) + ".ogg";
    const engine::AudioClip::Decoded decoded =
        engine::AudioClip::DecodeOggFile(root / file, "sounds/" + file);
    ASSERT_NE(decoded.clip, nullptr) << decoded.error;
    const engine::AudioClip& clip = *decoded.clip;
    EXPECT_LE(clip.Duration(), 2.0);
    const double db = LoudestWindowDb(clip);
    quietest = std::min(quietest, db);
    loudest = std::max(loudest, db);
    const int peak = PeakOf(clip, 0, clip.Samples().size());
    EXPECT_LT(peak, 32000) << "no clipping";
    // A soft attack: the first millisecond stays well under the sound's peak.
    EXPECT_LT(PeakOf(clip, 0, static_cast<std::size_t>(clip.SampleRate() / 1000) * clip.Channels()),
              peak / 2);
  }
  EXPECT_LE(loudest - quietest, 3.0) << "the loudest 50 ms of each sound lie within 3 dB";
}

}  // namespace
