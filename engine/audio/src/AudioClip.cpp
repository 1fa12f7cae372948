/*
 * Turns Ogg Vorbis data into interleaved 16-bit samples held by a clip. DecodeOggFile reads the
 * file and hands its bytes to DecodeOgg, which checks the pages, opens the decoder on the memory
 * and pulls samples in chunks until none are left. Each failure returns a null clip with a message
 * that starts with the label, while FromSamples skips decoding altogether.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/src/OggCheck.h"
#include "engine/core/FileRead.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

// stb_vorbis's error numbers, in words a person can act on.
std::string VorbisError(int code) {
  switch (code) {
    case VORBIS_outofmem:
      return "out of memory";
    case VORBIS_unexpected_eof:
      return "the file ends too early";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page:
      return "not an Ogg file";
    case VORBIS_invalid_setup:
    case VORBIS_invalid_stream:
    case VORBIS_invalid_stream_structure_version:
      return "not a whole Ogg Vorbis stream (cut short, or sound of another kind)";
    default:
      return "damaged Ogg Vorbis data (decoder error " + std::to_string(code) + ")";
  }
}

}  // namespace

AudioClip::Decoded AudioClip::DecodeOgg(const std::vector<std::uint8_t>& bytes, const std::string& label) {
  if (bytes.empty()) return {nullptr, label + ": the file is empty"};
  // The decoder trusts its input; only whole, undamaged pages reach it.
  if (std::string failure; !CheckOggPages(bytes, failure)) return {nullptr, label + ": " + failure};
  int error = 0;
  // The decoder reads from bytes in place, so they must outlive it; it is closed on each path
  // below before the function returns.
  stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!vorbis) return {nullptr, label + ": " + VorbisError(error)};
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels < 1 || info.channels > 2) {
    stb_vorbis_close(vorbis);
    return {nullptr, label + ": " + std::to_string(info.channels) + " channels; a clip is mono or stereo"};
  }
  auto clip = std::make_shared<AudioClip>();
  clip->channels_ = info.channels;
  clip->sampleRate_ = static_cast<int>(info.sample_rate);
  // Room for 4096 frames: 4096 shorts in mono, 8192 in stereo. The decoder is told the size in
  // shorts but answers in frames per channel, hence the multiplication when the samples are
  // appended.
  std::vector<short> chunk(4096 * static_cast<std::size_t>(info.channels));
  for (;;) {
    const int frames = stb_vorbis_get_samples_short_interleaved(vorbis, info.channels, chunk.data(),
                                                                static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    clip->samples_.insert(clip->samples_.end(), chunk.begin(), chunk.begin() + frames * info.channels);
  }
  // A stream cut short decodes up to the damage; the decoder's error says whether it was cut.
  const int endError = stb_vorbis_get_error(vorbis);
  // Closing frees the decoder, so its error had to be read before this.
  stb_vorbis_close(vorbis);
  // The end error only chooses the message for a stream that gave no samples; whatever was decoded
  // before an error is kept as the clip.
  if (clip->samples_.empty()) {
    return {nullptr,
            label + ": " + (endError != VORBIS__no_error ? VorbisError(endError) : "holds no sound")};
  }
  return {std::move(clip), {}};
}

AudioClip::Decoded AudioClip::DecodeOggFile(const std::filesystem::path& file, const std::string& label) {
  // Read without streams: they throw from inside when the path is a folder.
  std::vector<std::uint8_t> bytes;
  if (const FileReadResult read = ReadWholeFile(file, bytes); !read)
    return {nullptr, label + ": " + read.Describe()};
  Decoded decoded = DecodeOgg(bytes, label);
  // The path is set here because DecodeOgg uses its label for messages only.
  if (decoded.clip) decoded.clip->SetAssetPath(label);
  return decoded;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  // Any count other than 2 becomes mono, and a rate of 0 or less becomes 44100.
  clip->channels_ = channels == 2 ? 2 : 1;
  clip->sampleRate_ = sampleRate > 0 ? sampleRate : 44100;
  clip->samples_ = std::move(samples);
  // Drops a last incomplete frame: 5 stereo samples become 4, so the data always holds whole
  // frames.
  clip->samples_.resize(clip->samples_.size() - clip->samples_.size() % clip->channels_);
  return clip;
}

}  // namespace engine
