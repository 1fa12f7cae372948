/*
 * Gathers the registration of loadable classes in one function, which calls the group function of
 * each engine, base, runner and game package and then registers a few classes by itself.
 * Registration has to come before any scene that names these classes is loaded.
 */
#include "game/registry/GameTypes.h"

#include "base/cameras/CameraShakeTypes.h"
#include "base/modes/GameModes.h"
#include "base/ragdoll/RagdollController.h"
#include "base/singletons/TovikGlobal.h"
#include "base/ui/UiManager.h"
#include "base/trail/TrailTypes.h"
#include "base/values/ValueTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/TypeInfo.h"
#include "engine/fx/FxTypes.h"
#include "engine/outline/OutlineTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/touch/TouchTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/level/LevelMode.h"
#include "game/level/LevelTypes.h"
#include "game/audio/SoundTypes.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/blink/BlinkTypes.h"
#include "game/board/BoardTypes.h"
#include "game/cameras/CameraTypes.h"
#include "game/haptics/HapticsTypes.h"
#include "game/items/ItemTypes.h"
#include "game/main/Main.h"
#include "game/panels/PanelTypes.h"
#include "game/sandbox/SandboxLifter.h"
#include "game/save/SaveTypes.h"
#include "game/settings/Variables.h"
#include "game/state/GameStateTypes.h"
#include "game/tools/Screenshot.h"
#include "runner/RunnerTypes.h"

// To make a new class loadable, add it to its package's group function, as RegisterPanelTypes does
// for panels and RegisterSandboxTypes for the sandbox; only a new package needs another call here.
void RegisterGameTypes() {
  // The engine's packages first: game files name their components as well.
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterFxTypes();
  engine::RegisterTouchTypes();
  engine::RegisterOutlineTypes();
  engine::RegisterUiTypes();
  Tovik::Base::RegisterModeTypes();
  Tovik::Base::RegisterValueTypes();
  Tovik::Base::RegisterTrailTypes();
  Tovik::Runner::RegisterRunnerTypes();
  RegisterRagdollTypes();
  RegisterGameStateTypes();
  RegisterToolTypes();
  RegisterSandboxTypes();
  Tovik::Base::RegisterUiManagerTypes();
  RegisterPanelTypes();
  RegisterSaveTypes();
  RegisterSoundTypes();
  RegisterHapticsTypes();
  Tovik::Base::RegisterCameraShakeTypes();
  RegisterCameraTypes();
  RegisterItemTypes();
  RegisterBoardTypes();
  RegisterLevelTypes();
  RegisterAutoPlayTypes();
  RegisterBlinkTypes();
  // These classes are registered directly rather than through a group function called above.
  // Variables is among them because it is loaded as an asset by type, for instance by the settings
  // panel when it looks up the default merge mode.
  engine::TypeRegistry::Register<Tovik::Base::TovikGlobal>();
  engine::TypeRegistry::Register<Variables>();
  engine::TypeRegistry::Register<TestVariables>();
  engine::TypeRegistry::Register<Main>();
  engine::TypeRegistry::Register<LevelMode>();
}
