/*
 * Registers the engine's audio types, then GameSounds, whose fields hold audio clips.
 */
#include "game/audio/SoundTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeInfo.h"
#include "game/audio/GameSounds.h"

void RegisterSoundTypes() {
  engine::RegisterAudioTypes();
  engine::TypeRegistry::Register<GameSounds>();
}
