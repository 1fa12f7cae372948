/*
 * Forwards each free function to the input state of the current world. The state is looked up
 * through Current on every call and not kept, so a change of world takes effect at the next read.
 * Without a world, Current logs an error under the caller's name and the function returns a
 * neutral value.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::Input {

InputState* Current(std::string_view caller) {
  World* world = World::Current();
  if (!world) {
    Log::Error(std::string(caller) + "(): no current world");
    return nullptr;
  }
  return &world->Service<InputState>();
}

bool KeyHeld(Key key) {
  InputState* input = Current("Input::KeyHeld");
  // The null test comes first, so a missing world reads as false.
  return input && input->KeyHeld(key);
}

bool KeyPressed(Key key) {
  InputState* input = Current("Input::KeyPressed");
  return input && input->KeyPressed(key);
}

bool KeyReleased(Key key) {
  InputState* input = Current("Input::KeyReleased");
  return input && input->KeyReleased(key);
}

bool MouseButtonHeld(int button) {
  InputState* input = Current("Input::MouseButtonHeld");
  return input && input->MouseButtonHeld(button);
}

bool MouseButtonPressed(int button) {
  InputState* input = Current("Input::MouseButtonPressed");
  return input && input->MouseButtonPressed(button);
}

bool MouseButtonReleased(int button) {
  InputState* input = Current("Input::MouseButtonReleased");
  return input && input->MouseButtonReleased(button);
}

glm::vec2 PointerPosition() {
  InputState* input = Current("Input::PointerPosition");
  return input ? input->PointerPosition() : glm::vec2(0.0f);
}

float Axis(std::string_view name) {
  InputState* input = Current("Input::Axis");
  return input ? input->Axis(name) : 0.0f;
}

const std::vector<InputFinger>& Fingers() {
  // The function returns a reference, so the empty list must outlive the call.
  static const std::vector<InputFinger> none;
  InputState* input = Current("Input::Fingers");
  return input ? input->Fingers() : none;
}

}  // namespace engine::Input
