/*
 * Reads a shader's vertex and fragment text from the two paths set through its described fields,
 * and counts each replacement of the pair in a revision number.
 */
#include "engine/render/Shader.h"

#include <optional>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::optional<std::string> ReadSource(const std::string& path, const std::string& owner, const char* field) {
  Assets* assets = Assets::Current();
  if (!assets) {
    Log::Error("Shader::OnLoad(): no asset cache to read " + path + " (for " + owner + ")");
    return std::nullopt;
  }
  return assets->ReadFileText(path, "Shader::OnLoad()", owner, field);
}

}  // namespace

void Shader::Describe(TypeBuilder<Shader>& type) {
  type.Field("vertex", &Shader::vertex);
  type.Field("fragment", &Shader::fragment);
}

void Shader::OnLoad() {
  // Both reads run even if the first yields nothing.
  auto vs = ReadSource(vertex, AssetPath(), "vertex");
  auto fs = ReadSource(fragment, AssetPath(), "fragment");
  // With either text missing, the previous sources and revision stay untouched, so the pair never
  // mixes old and new.
  if (vs && fs) SetSources(std::move(*vs), std::move(*fs));
}

void Shader::SetSources(std::string vertexSource, std::string fragmentSource) {
  vertexSource_ = std::move(vertexSource);
  fragmentSource_ = std::move(fragmentSource);
  // Rises even when the new text equals the old.
  ++revision_;
}

const char* Shader::VersionLine(GlApi api) {
  // Any value other than Es30 gets the desktop line.
  return api == GlApi::Es30 ? "#version 300 es\n" : "#version 330 core\n";
}

}  // namespace engine
