/*
 * Makes clips and sources known to the type registry and ties the ".ogg" extension to the clip
 * decoder.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes() {
  TypeRegistry::Register<AudioClip>();
  TypeRegistry::Register<AudioSource>();
  Assets::AddImporter(".ogg", TypeOf<AudioClip>(),
                      [](const std::filesystem::path& file, const std::string& assetPath) {
                        // The asset path doubles as the label, so load errors name the file as the
                        // game data does.
                        AudioClip::Decoded decoded = AudioClip::DecodeOggFile(file, assetPath);
                        return ImportResult{std::move(decoded.clip), std::move(decoded.error), {}};
                      });
}

}  // namespace engine
