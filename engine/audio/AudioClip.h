// AudioClip: a sound decoded into memory, shared like every data asset.
//
// A clip is 16-bit PCM, mono or stereo, at the rate its file was made at. Clips come from Ogg
// Vorbis files (".ogg") that the asset cache loads once per path ("sounds/pop.ogg"); a component
// field of type std::shared_ptr<AudioClip> names one by its path. A file that is missing or cannot
// be decoded gives no clip and one error that names the file and what is wrong with it, so the
// sound that wanted it stays silent. Decoding happens once, at load; playing never decodes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"

namespace engine {

class AudioClip : public DataAsset {
  M3D_TYPE(AudioClip, DataAsset)

 public:
  /// What decoding made: the clip, or null and the reason (naming the file by `label`).
  struct Decoded {
    std::shared_ptr<AudioClip> clip;
    std::string error;
  };

  /// Decodes an Ogg Vorbis stream held in memory; `label` names it in the error.
  static Decoded DecodeOgg(const std::vector<std::uint8_t>& bytes, const std::string& label);
  /// Reads and decodes an Ogg Vorbis file; `label` names it in the error (its asset path).
  static Decoded DecodeOggFile(const std::filesystem::path& file, const std::string& label);
  /// A clip made from samples in code (tests, generated tones); `channels` is 1 or 2.
  static std::shared_ptr<AudioClip> FromSamples(std::vector<std::int16_t> samples, int channels,
                                                int sampleRate);

  /// Interleaved samples, `Channels()` per frame.
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  /// Sample frames (one sample per channel each).
  std::size_t Frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
  /// Length in seconds when played at pitch 1.
  double Duration() const { return sampleRate_ > 0 ? static_cast<double>(Frames()) / sampleRate_ : 0.0; }

 private:
  std::vector<std::int16_t> samples_;
  int channels_ = 1;
  int sampleRate_ = 44100;
};

}  // namespace engine
