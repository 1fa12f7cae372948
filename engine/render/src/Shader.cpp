#include "engine/render/Shader.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::optional<std::string> ReadSource(const std::string& path, const std::string& owner) {
  Assets* assets = Assets::Current();
  if (!assets) {
    Log::Error("Shader::OnLoad(): no asset cache to read " + path + " (for " + owner + ")");
    return std::nullopt;
  }
  auto file = assets->Resolve(path, "Shader::OnLoad()");
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    Log::Error("Shader::OnLoad(): " + path + " not found (for " + owner + ")");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void Shader::Describe(TypeBuilder<Shader>& type) {
  type.Field("vertex", &Shader::vertex);
  type.Field("fragment", &Shader::fragment);
}

void Shader::OnLoad() {
  auto vs = ReadSource(vertex, AssetPath());
  auto fs = ReadSource(fragment, AssetPath());
  if (vs && fs) SetSources(std::move(*vs), std::move(*fs));
}

void Shader::SetSources(std::string vertexSource, std::string fragmentSource) {
  vertexSource_ = std::move(vertexSource);
  fragmentSource_ = std::move(fragmentSource);
  ++revision_;
}

const char* Shader::VersionLine(GlApi api) {
  return api == GlApi::Es30 ? "#version 300 es\n" : "#version 330 core\n";
}

}  // namespace engine
