/*
 * Decodes small Ogg files from the test data folder and checks the clip or the error that comes
 * back. A decode result holds either a clip or an error text, and the tests look at the clip
 * pointer first to know which to expect. The path to open and the label used in messages are
 * passed separately, so the tests can tell that clips and errors carry the label.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"

namespace {

constexpr const char* kData = "tests/engine/audio/data/";

TEST(AudioClip, DecodesMonoAndStereoOggFilesAtTheirOwnRate) {
  struct Case {
    const char* file;
    int channels;
    int sampleRate;
    double seconds;
  };
  const Case cases[] = {
      {"tone.ogg", 1, 44100, 0.25},
      {"stereo.ogg", 2, 22050, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const engine::AudioClip::Decoded decoded =
        engine::AudioClip::DecodeOggFile(std::string(kData) + c.file, std::string("sounds/") + c.file);
    ASSERT_NE(decoded.clip, nullptr) << decoded.error;
    EXPECT_EQ(decoded.clip->Channels(), c.channels);
    EXPECT_EQ(decoded.clip->SampleRate(), c.sampleRate);
    // The length is compared within 2 ms, which is about 88 samples at 44100 Hz.
    EXPECT_NEAR(decoded.clip->Duration(), c.seconds, 0.002);
    EXPECT_EQ(decoded.clip->AssetPath(), std::string("sounds/") + c.file);
    int peak = 0;
    // Samples are widened to int before the absolute value is taken, so -32768 becomes 32768
    // without overflow.
    for (std::int16_t s : decoded.clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << "the tone is there, at about half of full scale";
  }
}

TEST(AudioClip, AFileThatIsNotASoundGivesNoClipAndSaysWhichFileAndWhy) {
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"missing.ogg", "not found"},
      {".", "is a folder or a device, not a file"},
      {"text.ogg", "not an Ogg file"},
      {"cut.ogg", "not a whole Ogg Vorbis stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string label = std::string("sounds/") + c.file;
    const engine::AudioClip::Decoded decoded =
        engine::AudioClip::DecodeOggFile(std::string(kData) + c.file, label);
    EXPECT_EQ(decoded.clip, nullptr);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // error begins with the label.
    EXPECT_EQ(decoded.error.rfind(label + ": ", 0), 0u) << decoded.error;
    EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
  }
}

TEST(AudioClip, DamagedAudioDataNeverCrashesTheDecoder) {
  // Zeroed pages in the middle: the decoder keeps what it can read, or refuses the file.
  const engine::AudioClip::Decoded decoded =
      engine::AudioClip::DecodeOggFile(std::string(kData) + "garbled.ogg", "sounds/garbled.ogg");
  if (decoded.clip) {
    EXPECT_LE(decoded.clip->Duration(), 0.26);
  } else {
    EXPECT_EQ(decoded.error.rfind("sounds/garbled.ogg: ", 0), 0u) << decoded.error;
  }
}

}  // namespace
