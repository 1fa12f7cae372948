#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes() {
  TypeRegistry::Register<AudioClip>();
  TypeRegistry::Register<AudioSource>();
}

}  // namespace engine
