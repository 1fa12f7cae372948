// Input for game code: the current world's InputState, read through free functions.
//
// Each function reads World::Current()'s input state (made on first use), so components can write
// Input::KeyPressed(Key::F8) or Input::Axis("Mouse X") from any callback. With no current world
// they log an error and read as nothing pressed, zero and no fingers. The rules of the values are
// those of InputState. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/input/InputFinger.h"
#include "engine/input/InputState.h"
#include "engine/input/Key.h"

namespace engine::Input {

/// The current world's input state, or null (with an error naming `caller`) without a world.
InputState* Current(std::string_view caller = "Input::Current");

/// True while the key is down.
bool KeyHeld(Key key);
/// True in the frame the key went down.
bool KeyPressed(Key key);
/// True in the frame the key went up.
bool KeyReleased(Key key);
/// True while the mouse button (0 left, 1 right, 2 middle) is down.
bool MouseButtonHeld(int button);
/// True in the frame the mouse button went down.
bool MouseButtonPressed(int button);
/// True in the frame the mouse button went up.
bool MouseButtonReleased(int button);
/// Where the mouse or a finger was last seen, pixels from the bottom-left corner.
glm::vec2 PointerPosition();
/// This frame's amount of "Mouse X", "Mouse Y" or "Mouse ScrollWheel".
float Axis(std::string_view name);
/// The fingers of this frame; valid until the next frame's Input stage.
const std::vector<InputFinger>& Fingers();

}  // namespace engine::Input
