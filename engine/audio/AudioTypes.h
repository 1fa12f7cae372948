// Registration of the audio package's classes with the field registry and the asset cache.
#pragma once

namespace engine {

/// Registers AudioSource and AudioClip, and makes the asset cache load ".ogg" files as clips.
/// Calling it again is harmless.
void RegisterAudioTypes();

}  // namespace engine
