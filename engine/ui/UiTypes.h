// Registration of the UI package's component and asset classes with the field registry, so that
// files can name them. Call once at start-up and in tests before loading.
#pragma once

namespace engine {

/// Registers Canvas, UiRect, Image, Text, Button, Sprite and Font.
void RegisterUiTypes();

}  // namespace engine
