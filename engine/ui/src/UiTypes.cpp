/*
 * Gathers the registration of the UI types in one function: a single RegisterUiTypes call hands
 * each of them to TypeRegistry, so a new type needs its own line here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

void RegisterUiTypes() {
  TypeRegistry::Register<Sprite>();
  TypeRegistry::Register<Font>();
  TypeRegistry::Register<Canvas>();
  TypeRegistry::Register<UiRect>();
  TypeRegistry::Register<Image>();
  TypeRegistry::Register<Text>();
  TypeRegistry::Register<Button>();
}

}  // namespace engine
