#include "engine/fx/FxTypes.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/render/RenderTypes.h"

namespace engine {

void RegisterFxTypes() {
  // A system's material is named in data, so the material and shader classes must be known too.
  RegisterRenderTypes();
  TypeRegistry::Register<ParticleSystem>();
}

}  // namespace engine
