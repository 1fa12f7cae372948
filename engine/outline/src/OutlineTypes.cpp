/*
 * Makes outlines nameable in files, registering the render classes first.
 */
#include "engine/outline/OutlineTypes.h"

#include "engine/outline/Outline.h"
#include "engine/render/RenderTypes.h"

namespace engine {

void RegisterOutlineTypes() {
  RegisterRenderTypes();
  // The front and fill records are not registered here; Outline's fields lead to them.
  TypeRegistry::Register<Outline>();
}

}  // namespace engine
