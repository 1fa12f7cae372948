// BlinkFxMaterial: a blink that gives every material slot of each renderer the blink `material`.
//
// The standard material lists (the renderers' shared lists, every slot) are recorded at a trigger
// that finds the blink idle and put back when it ends (see BlinkFxBase.h for the timing). The
// merge gives a fresh result the first one found on it, so a new item flashes as it comes into play.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/blink/BlinkFxBase.h"

class BlinkFxMaterial : public BlinkFxBase {
  M3D_TYPE(BlinkFxMaterial, BlinkFxBase)

 public:
  static void Describe(engine::TypeBuilder<BlinkFxMaterial>& type);

  std::shared_ptr<engine::Material> material;  // set in data: the blink material

 protected:
  void Init() override;
  void SetAsBlink() override;
  void SetAsStandard() override;

 private:
  using MaterialList = std::vector<std::shared_ptr<engine::Material>>;
  std::vector<std::pair<engine::Ref<engine::MeshRenderer>, MaterialList>> stdMaterials_;
};
