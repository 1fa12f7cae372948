/*
 * Plays clips through OpenAL: a factory opens a device and its context, and the object built from
 * them then owns both. Start() ties a clip's buffer to a source from the pool and returns an id;
 * Change(), Stop() and IsPlaying() look that id up again through Find(). AL calls act on whichever
 * context is current, so Bind() has to run before the helpers that touch sources or buffers.
 */
#include "engine/audio/src/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
// The loopback device needs OpenAL Soft's extension header; an OpenAL without it (emscripten's,
// on the browser's audio) has only the output device.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define M3D_OPENAL_LOOPBACK 1
#endif

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// More voices than the audio service ever asks for, so the pool is never the limit.
constexpr std::size_t kMaxSources = 64;

// Reading the error also clears it, so this is called once, right after the call that failed.
std::string AlcError(ALCdevice* device) {
  const ALCenum code = alcGetError(device);
  const ALCchar* text = code != ALC_NO_ERROR ? alcGetString(device, code) : nullptr;
  return text ? text : "no reason given";
}

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenOutput(std::string& why) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    why = "OpenAL found no output device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    why = "OpenAL could not make a context (" + AlcError(device) + ")";
    // No object owns the device yet, so each failure after opening it has to close it by hand.
    alcCloseDevice(device);
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  // The constructor is private, which rules out std::make_unique. From here on the destructor
  // releases device and context.
  return std::unique_ptr<OpenAlDevice>(
      new OpenAlDevice(device, context, std::string("OpenAL ") + (name ? name : "output")));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int sampleRate, std::string& why) {
#ifndef M3D_OPENAL_LOOPBACK
  (void)sampleRate;
  why = "this OpenAL has no ALC_SOFT_loopback";
  return nullptr;
#else
  // The queries pass a null device because the extension's functions are needed before a loopback
  // device exists.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    why = "this OpenAL has no ALC_SOFT_loopback";
    return nullptr;
  }
  auto open =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  // Render() looks this function up for itself and does nothing without it, so its absence is
  // reported here instead.
  if (!open || !supported || !alcGetProcAddress(nullptr, "alcRenderSamplesSOFT")) {
    why = "this OpenAL lacks the loopback functions";
    return nullptr;
  }
  ALCdevice* device = open(nullptr);
  if (!device) {
    why = "OpenAL could not open a loopback device";
    return nullptr;
  }
  if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    why = "OpenAL cannot mix stereo floats at " + std::to_string(sampleRate) + " Hz";
    alcCloseDevice(device);
    return nullptr;
  }
  // Key and value pairs, ended by 0. The format must stay the one checked above and the one
  // Render() callers allow for: two floats per frame, so 512 frames fill 1024 floats.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    why = "OpenAL could not make a loopback context (" + AlcError(device) + ")";
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, "loopback"));
#endif
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context, std::string name)
    : device_(device), context_(context), name_(std::move(name)) {
  Bind();
  // Sounds are not placed in space: every source sits on the listener, so mono plays centred.
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  alListenerf(AL_GAIN, 1.0f);
}

OpenAlDevice::~OpenAlDevice() {
  // Sources go before buffers, since AL refuses to delete a buffer still attached to a source.
  // Likewise the context must stop being current before it is destroyed, and be gone before its
  // device closes.
  Bind();
  for (Voice& voice : voices_) {
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
  }
  for (Buffer& buffer : buffers_) alDeleteBuffers(1, &buffer.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenAlDevice::Bind() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void OpenAlDevice::Render(float* out, int frames) {
#ifdef M3D_OPENAL_LOOPBACK
  static const auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!render || frames <= 0) return;
  Bind();
  render(device_, out, frames);
#else
  (void)out;
  (void)frames;
#endif
}

// Finds the clip by pointer identity, so two clip objects with equal samples get a buffer each.
// Returns 0 when the upload fails; nothing is stored then, and the next Start() tries again.
unsigned OpenAlDevice::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
  for (const Buffer& b : buffers_) {
    if (b.clip == clip) return b.buffer;
  }
  ALuint buffer = 0;
  // Drops any error left by earlier calls, so the check below sees only those of this upload.
  alGetError();
  alGenBuffers(1, &buffer);
  const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // AL wants the size in bytes: 2000 samples of 16 bits are 4000.
  alBufferData(buffer, format, clip->Samples().data(),
               static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)), clip->SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.push_back({clip, buffer});
  return buffer;
}

bool OpenAlDevice::SourcePlaying(unsigned source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  // A paused source counts as playing, which keeps Start() from handing its voice to another
  // sound.
  return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlDevice::Apply(unsigned source, const VoiceSettings& settings) const {
  // AL rejects a negative gain and a pitch that is not positive: a gain of -0.5 becomes 0, a pitch
  // of 0 becomes 0.01.
  alSourcef(source, AL_GAIN, std::max(settings.gain, 0.0f));
  alSourcef(source, AL_PITCH, std::max(settings.pitch, 0.01f));
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

AudioDevice::VoiceId OpenAlDevice::Start(const std::shared_ptr<const AudioClip>& clip,
                                         const VoiceSettings& settings) {
  if (!clip || clip->Frames() == 0) return 0;
  Bind();
  const ALuint buffer = BufferOf(clip);
  Voice* voice = nullptr;
  for (Voice& v : voices_) {
    // A voice whose sound ran out keeps its old id until it is reused here; after that the old id
    // finds nothing.
    if (v.id == 0 || !SourcePlaying(v.source)) {
      voice = &v;
      break;
    }
  }
  if (!voice && voices_.size() < kMaxSources) {
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) {
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
      voices_.push_back({source, 0, false});
      // Taken after push_back, which may move the vector's elements.
      voice = &voices_.back();
    }
  }
  if (!buffer || !voice) {
    // Logged once per device, so a sound that fails repeatedly does not flood the log.
    if (!loggedFailure_) {
      Log::Error("OpenAlDevice::Start(): " + name_ + " could not play " +
                 (clip->AssetPath().empty() ? std::string("a clip") : clip->AssetPath()));
      loggedFailure_ = true;
    }
    return 0;
  }
  // AL does not let a playing or paused source change its buffer.
  alSourceStop(voice->source);
  alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
  Apply(voice->source, settings);
  alSourcePlay(voice->source);
  voice->id = nextId_++;
  // 0 means a free voice and a failed start, so the counter skips it when it wraps.
  if (nextId_ == 0) nextId_ = 1;
  voice->pausedByUs = false;
  return voice->id;
}

OpenAlDevice::Voice* OpenAlDevice::Find(VoiceId id) {
  if (id == 0) return nullptr;
  for (Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

const OpenAlDevice::Voice* OpenAlDevice::Find(VoiceId id) const {
  return const_cast<OpenAlDevice*>(this)->Find(id);
}

void OpenAlDevice::Change(VoiceId id, const VoiceSettings& settings) {
  // An id that was stopped or whose voice was reused is ignored.
  if (Voice* voice = Find(id)) {
    Bind();
    Apply(voice->source, settings);
  }
}

void OpenAlDevice::Stop(VoiceId id) {
  if (Voice* voice = Find(id)) {
    Bind();
    alSourceStop(voice->source);
    voice->id = 0;
    voice->pausedByUs = false;
  }
}

bool OpenAlDevice::IsPlaying(VoiceId id) const {
  const Voice* voice = Find(id);
  if (!voice) return false;
  Bind();
  return SourcePlaying(voice->source);
}

void OpenAlDevice::SetPaused(bool paused) {
  Bind();
  for (Voice& voice : voices_) {
    if (voice.id == 0) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // Only sources playing now are marked, so resuming does not restart a sound that had already
    // ended.
    if (paused && state == AL_PLAYING) {
      alSourcePause(voice.source);
      voice.pausedByUs = true;
    } else if (!paused && voice.pausedByUs) {
      alSourcePlay(voice.source);
      voice.pausedByUs = false;
    }
  }
}

std::unique_ptr<AudioDevice> OpenAudioOutput() {
  std::string why;
  std::unique_ptr<OpenAlDevice> device = OpenAlDevice::OpenOutput(why);
  if (!device) {
    Log::Info("OpenAudioOutput(): no sound output (" + why + "); sounds keep time silently");
    return nullptr;
  }
  return device;
}

}  // namespace engine
