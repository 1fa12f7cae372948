// LoadScene: the loading screen's one behaviour: it loads the game scene behind a progress bar.
//
// Before its first frame it starts one routine that starts loading the scene "Main" in the
// background, replacing every open scene once loaded, and then, in that frame and once per frame
// after it until the load is done, sets the fill amount of `barFill` to the load's progress (0 to
// 1). A load done within its first frame ends the routine without touching the bar. The game scene
// unloads the loading scene, and the routine with it. If the load cannot start (no scene "Main")
// the error is in the log, the routine ends and the screen stays as it is. Without `barFill` the
// error is logged and the game scene is loaded all the same, with no bar to show it. Main thread
// only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

class LoadScene : public engine::Component {
  M3D_TYPE(LoadScene, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<LoadScene>& type);

  /// The scene that the loading screen loads.
  static constexpr const char* kGameScene = "Main";

  engine::Ref<engine::Image> barFill;  // the bar's image, set in the scene

 protected:
  void OnStart() override;

 private:
  engine::Routine LoadGameScene();
};
