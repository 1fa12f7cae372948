// BlinkFxColor: a blink that sets the main colour of each renderer's own material to `color`.
//
// The standard colours are recorded per renderer at a trigger that finds the blink idle; renderers
// that appear under the target later are added at such a trigger, and recorded entries are kept
// (see BlinkFxBase.h for the timing). Each renderer's own material copy is changed, so renderers
// sharing a material asset with others do not make those blink.
#pragma once

#include <glm/vec4.hpp>
#include <utility>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/blink/BlinkFxBase.h"

class BlinkFxColor : public BlinkFxBase {
  M3D_TYPE(BlinkFxColor, BlinkFxBase)

 public:
  static void Describe(engine::TypeBuilder<BlinkFxColor>& type);

  glm::vec4 color{1.0f};  // set in data: the blink colour

 protected:
  void Init() override;
  void SetAsBlink() override;
  void SetAsStandard() override;

 private:
  std::vector<std::pair<engine::Ref<engine::MeshRenderer>, glm::vec4>> stdColors_;  // in recording order
};
