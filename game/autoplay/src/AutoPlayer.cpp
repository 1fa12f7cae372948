#include "game/autoplay/AutoPlayer.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "base/modes/GameModeController.h"
#include "base/ui/UiManager.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/board/Board.h"
#include "game/board/BoardCamera.h"
#include "game/items/AItem.h"
#include "game/level/Level.h"
#include "game/level/LevelChecker.h"
#include "game/level/LevelMode.h"
#include "game/main/Main.h"
#include "game/panels/GameDonePanel.h"
#include "game/settings/Variables.h"

namespace {

// The bot's fingers, numbered far from the platform's touch ids.
constexpr std::int64_t kFingerA = 900001;
constexpr std::int64_t kFingerB = 900002;
// Frames a tap's finger stays down, and frames between the two taps of a pair.
constexpr int kTapHold = 2;
constexpr int kBetweenTaps = 6;
// Frames the finger rests over the second item before a drop, so the hover is seen.
constexpr int kDropHold = 4;
// Looks, kSightWait frames apart, at an item out of sight for a moment (a merge's result tossed
// back into play passes in front of it) before the bot gives up on a tap or a drag.
constexpr int kSightLooks = 8;
constexpr int kSightWait = 4;

engine::ScriptedInput& Fingers() { return engine::World::Current()->Service<engine::ScriptedInput>(); }

// The level on the board: the level mode's, or the one a test placed on its own.
Level* CurrentLevel() {
  Main* main = Main::Instance();
  Tovik::Base::GameModeController* controller = main ? main->GameController() : nullptr;
  LevelMode* mode = nullptr;
  if (controller && controller->TryGetCurrentGameMode(mode)) return mode->CurrentLevel();
  engine::World* world = engine::World::Current();
  const std::vector<Level*> levels = world ? world->FindComponents<Level>() : std::vector<Level*>{};
  return levels.empty() ? nullptr : levels.front();
}

bool DragMode() {
  Main* main = Main::Instance();
  return main && main->Variables() &&
         main->Variables()->gameplay.MergeMode() == GameplayVars::Merge::DragNDrop;
}

bool AtRest(const AItem& item, float restSpeed) {
  const engine::RigidBody* body = item.Body();
  return body && glm::length(body->Velocity()) < restSpeed;
}

}  // namespace

void AutoPlayer::Describe(engine::TypeBuilder<AutoPlayer>& type) {
  type.Field("pause", &AutoPlayer::pause).Range(0.02f, 10.0f);
  type.Field("restSpeed", &AutoPlayer::restSpeed).Range(0.0f, 100.0f);
  type.Field("dragFrames", &AutoPlayer::dragFrames).Range(1, 600);
  type.Field("stallSeconds", &AutoPlayer::stallSeconds).Range(0.1f, 600.0f);
}

void AutoPlayer::OnStart() { StartRoutine(Play()); }

engine::Routine AutoPlayer::Play() {
  for (;;) {
    co_await engine::WaitSeconds(pause);
    if (TapNextButton()) continue;
    bool moved = false;
    co_await StartRoutine(MergeAPair(moved));
    const Level* level = CurrentLevel();
    if (moved || !level) {
      stalledFor_ = 0.0f;
      stallReported_ = false;
      continue;
    }
    stalledFor_ += pause;
    if (stalledFor_ >= stallSeconds && !stallReported_) {
      stallReported_ = true;
      std::string items;
      for (const AItem* item : level->ItemsInPlay()) {
        if (item->IsFinished()) continue;
        const glm::vec3 p = item->GetTransform().Position();
        const char* state = !item->IsInPlay()           ? "out of play"
                            : !AtRest(*item, restSpeed) ? "moving"
                            : !Aim(*item)               ? "out of sight"
                                                        : "in sight";
        items += "; " + item->Owner().Name() + " " + state + " at (" + std::to_string(p.x) + ", " +
                 std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
      }
      engine::Log::Warning("AutoPlayer: no pair to pick in " + level->Owner().Name() + " for " +
                           std::to_string(static_cast<int>(stalledFor_)) + " s" + items);
    }
  }
}

std::optional<glm::vec2> AutoPlayer::Aim(const AItem& item) const {
  const engine::Camera* camera = engine::Camera::Main();
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  const engine::RigidBody* body = item.Body();
  if (!camera || !physics || !body) return std::nullopt;
  // The part of the screen a player can touch items in: below the top band when the camera
  // frames a board, else the whole screen.
  const glm::vec2 screen(static_cast<float>(engine::Screen::Width()),
                         static_cast<float>(engine::Screen::Height()));
  glm::vec4 free(0.0f, 0.0f, screen.x, screen.y);
  if (const BoardCamera* framing = camera->Owner().GetComponent<BoardCamera>()) free = framing->FreeRect();
  const glm::vec3 centre = camera->WorldToScreenPoint(item.GetTransform().Position());
  if (centre.z <= 0.0f) return std::nullopt;
  // The centre first, then rings around it: a ring or a frame may have nothing at its centre.
  for (float radius : {0.0f, 8.0f, 16.0f, 28.0f, 44.0f}) {
    const int steps = radius == 0.0f ? 1 : 8;
    for (int k = 0; k < steps; ++k) {
      const float angle =
          static_cast<float>(k) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(steps);
      const glm::vec2 at = glm::vec2(centre) + radius * glm::vec2(std::cos(angle), std::sin(angle));
      if (at.x < free.x || at.x > free.z || at.y < free.y || at.y > free.w) continue;
      engine::RayHit hit;
      if (physics->RayCast(camera->ScreenPointToRay(at), hit) && hit.body == body) return at;
    }
  }
  return std::nullopt;
}

std::optional<glm::vec2> AutoPlayer::Aim(const engine::Ref<AItem>& item) const {
  const AItem* target = item.Get();
  return target ? Aim(*target) : std::nullopt;
}

std::optional<glm::vec3> AutoPlayer::SpotOn(const AItem& item) const {
  const std::optional<glm::vec2> at = Aim(item);
  const engine::Camera* camera = engine::Camera::Main();
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  engine::RayHit hit;
  if (!at || !camera || !physics || !physics->RayCast(camera->ScreenPointToRay(*at), hit))
    return std::nullopt;
  return hit.point - item.GetTransform().Position();
}

engine::Routine AutoPlayer::MergeAPair(bool& moved) {
  moved = false;
  const Level* level = CurrentLevel();
  if (!level) co_return;

  // Waits while a merge plays: its result is not there to plan with yet.
  std::vector<const AItem*> live;
  for (const AItem* item : level->ItemsInPlay()) {
    if (item->IsMerging()) {
      moved = true;
      co_return;
    }
    if (!item->IsFinished()) live.push_back(item);
  }
  // The pickable items: in play, at rest, and visible where a finger can reach them.
  std::vector<Pick> picks;
  for (AItem* item : level->ItemsInPlay()) {
    if (!item->IsInPlay() || !AtRest(*item, restSpeed)) continue;
    if (Aim(*item)) picks.push_back({item});
  }
  // The first pair that merges and leaves a level that can still end, with the item that runs the
  // merge first (tapped first, or dragged); any pair that merges when none does.
  std::optional<std::pair<Pick, Pick>> chosen, fallback;
  const bool winnable = LevelChecker::CanFinish(live);
  if (wasWinnable_ && !winnable) {
    std::string items;
    for (const AItem* item : live) {
      items += "; " + item->Owner().Name();
      if (item->IsComposite()) {
        items += " (";
        for (const auto& kind : item->GetChildrenData(true)) items += kind->AssetPath() + " ";
        items += ")";
      }
    }
    engine::Log::Warning("AutoPlayer: " + level->Owner().Name() + " can no longer end, after " + lastMove_ +
                         items);
  }
  wasWinnable_ = winnable;
  for (std::size_t i = 0; i < picks.size() && !chosen; ++i) {
    for (std::size_t j = i + 1; j < picks.size() && !chosen; ++j) {
      const AItem& x = *picks[i].item.Get();
      const AItem& y = *picks[j].item.Get();
      if (!AItem::CanBeMerged(x, y)) continue;
      if (!fallback) fallback.emplace(picks[i], picks[j]);
      if (!winnable) break;
      if (LevelChecker::CanFinishAfter(live, x, y)) {
        chosen.emplace(picks[i], picks[j]);
      } else if (LevelChecker::CanFinishAfter(live, y, x)) {
        chosen.emplace(picks[j], picks[i]);
      }
    }
  }
  // A level that can end but whose next merge needs an item no one can see or reach: a player
  // moves what is in the way. A level that cannot end any more is played on with any pair.
  if (!chosen && winnable) {
    if (std::optional<Pick> inTheWay = Occluder(*level)) {
      moved = true;
      co_await StartRoutine(MoveAside(*inTheWay));
    }
    co_return;
  }
  if (!chosen) chosen = fallback;
  if (!chosen) co_return;
  moved = true;
  const Pick a = chosen->first, b = chosen->second;

  lastMove_ = a.item.Get()->Owner().Name() + " with " + b.item.Get()->Owner().Name();
  bool merged = false;
  if (DragMode()) {
    co_await StartRoutine(Drag(a, b, merged));
  } else {
    co_await StartRoutine(TapBoth(a, b, merged));
  }
  if (merged) {
    ++merges;
  } else {
    ++failedMoves;
  }
}

engine::Routine AutoPlayer::Frames(int count) {
  for (int f = 0; f < count; ++f) co_await engine::NextFrame{};
}

AutoPlayer::Aimed AutoPlayer::AimAtEndOfFrame(std::function<std::optional<glm::vec2>()> aim,
                                              std::function<void(glm::vec2)> act) {
  // Routines run before the cameras move in a frame; the next frame's touch reads the finger
  // against the pose they move to, so the aim waits for the end of this frame.
  auto aimed = std::make_shared<std::optional<glm::vec2>>();
  if (engine::World* world = Owner().GetWorld()) {
    world->AtEndOfFrame(
        [self = engine::Ref<AutoPlayer>(this), aim = std::move(aim), act = std::move(act), aimed] {
          // A bot gone or switched off meanwhile puts no finger down that nothing would lift.
          if (!self || !self->IsActiveAndEnabled()) return;
          *aimed = aim();
          if (*aimed) act(**aimed);
        });
  }
  return aimed;
}

engine::Routine AutoPlayer::TapOn(engine::Ref<AItem> item, std::optional<glm::vec2>& at) {
  at.reset();
  for (int look = 0; look < kSightLooks && item; ++look) {
    if (look > 0) co_await StartRoutine(Frames(kSightWait));
    const Aimed aimed =
        AimAtEndOfFrame([this, item] { return Aim(item); },
                        [](glm::vec2 point) {
                          Fingers().At(0, engine::InputEvent::FingerDown(kFingerA, point));
                          Fingers().At(kTapHold, engine::InputEvent::FingerUp(kFingerA, point));
                        });
    co_await engine::NextFrame{};
    at = *aimed;
    if (at) break;
  }
  if (at) co_await StartRoutine(Frames(kTapHold + kBetweenTaps - 1));
}

engine::Routine AutoPlayer::TapBoth(Pick a, Pick b, bool& merged) {
  // A selection left over (a tap that missed, say) would join the merge: tap it off first.
  std::vector<engine::Ref<AItem>> leftOver;
  if (const Level* level = CurrentLevel()) {
    for (AItem* item : level->ItemsInPlay()) {
      if (item != a.item.Get() && item->IsSelected()) leftOver.emplace_back(item);
    }
  }
  std::optional<glm::vec2> at;
  for (const engine::Ref<AItem>& item : leftOver) {
    if (item && item->IsSelected()) co_await StartRoutine(TapOn(item, at));
  }
  // Each tap aims again: the pile may have shifted since the pair was chosen.
  const AItem* first = a.item.Get();
  if (first && !first->IsSelected()) co_await StartRoutine(TapOn(a.item, at));
  first = a.item.Get();
  if (!first || !first->IsSelected()) {
    engine::Log::Warning("AutoPlayer: the tap on " + lastMove_ + " selected nothing");
    co_return;
  }
  co_await StartRoutine(TapOn(b.item, at));
  first = a.item.Get();
  const AItem* second = b.item.Get();
  merged = !first || !second || first->IsMerging() || !first->IsInPlay();
  if (!merged) engine::Log::Warning("AutoPlayer: the taps on " + lastMove_ + " started no merge");
}

engine::Routine AutoPlayer::Drag(Pick a, Pick b, bool& merged) {
  // A finger goes down on the first item and slides over the second; it lets go once the first
  // hovers over the second (the outline shows it). It heads for a spot of the second seen as the
  // finger goes down, held as an offset from the item and shown afresh each frame, so that it
  // stays on the item however the camera or the item moves (and with the first item over it).
  auto spot = std::make_shared<glm::vec3>(0.0f);
  std::optional<glm::vec2> start;
  for (int look = 0; look < kSightLooks && !start && a.item; ++look) {
    if (look > 0) co_await StartRoutine(Frames(kSightWait));
    const Aimed aimed = AimAtEndOfFrame(
        [this, first = a.item, second = b.item, spot] {
          if (const AItem* item = second.Get()) *spot = SpotOn(*item).value_or(glm::vec3(0.0f));
          return Aim(first);
        },
        [](glm::vec2 point) { Fingers().At(0, engine::InputEvent::FingerDown(kFingerA, point)); });
    co_await engine::NextFrame{};
    start = *aimed;
  }
  if (!start) {
    engine::Log::Warning("AutoPlayer: the drag of " + lastMove_ + " found the first out of sight");
    co_return;
  }
  const auto toward = [this, second = b.item, spot, from = *start](float t) {
    return [this, second, spot, from, t]() -> std::optional<glm::vec2> {
      const AItem* item = second.Get();
      const engine::Camera* camera = engine::Camera::Main();
      if (!item || !camera) return std::nullopt;
      const glm::vec2 to(camera->WorldToScreenPoint(item->GetTransform().Position() + *spot));
      return from + (to - from) * t;
    };
  };
  const auto move = [](glm::vec2 point) { Fingers().At(0, engine::InputEvent::FingerMove(kFingerA, point)); };
  glm::vec2 finger = *start;
  for (int f = 1; f <= dragFrames; ++f) {
    const Aimed step = AimAtEndOfFrame(toward(static_cast<float>(f) / static_cast<float>(dragFrames)), move);
    co_await engine::NextFrame{};
    if (*step) finger = **step;
  }
  // The finger rests on the spot for kDropHold frames before each look at the hover, so that the
  // dragged item has caught up with it in the physics steps; it keeps to the spot as the picture
  // moves, as a player's finger keeps to what it means.
  for (int tries = 0;; ++tries) {
    for (int f = 0; f < kDropHold; ++f) {
      const Aimed step = AimAtEndOfFrame(toward(1.0f), move);
      co_await engine::NextFrame{};
      if (*step) finger = **step;
    }
    const AItem* dragged = a.item.Get();
    const AItem* over = dragged ? dragged->DragOver() : nullptr;
    if (tries == 3 || !dragged || !b.item.Get() || over == b.item.Get() || !b.item->IsInPlay()) break;
    // Another item lies over the spot: take a spot of the second that shows now.
    const Aimed at = AimAtEndOfFrame(
        [this, second = b.item, spot, toward] {
          if (const AItem* item = second.Get()) *spot = SpotOn(*item).value_or(*spot);
          return toward(1.0f)();
        },
        move);
    co_await engine::NextFrame{};
    if (*at) finger = **at;
  }
  const AItem* dragged = a.item.Get();
  if (dragged && b.item.Get() && dragged->DragOver() != b.item.Get()) {
    // Never drop onto an item the bot did not mean: let go where the item hovers over nothing.
    const AItem* over = dragged->DragOver();
    engine::Log::Warning("AutoPlayer: " + dragged->Owner().Name() + " hovers over " +
                         (over ? over->Owner().Name() : std::string("nothing")) + ", not " +
                         b.item.Get()->Owner().Name() + "; it is let go elsewhere");
    const engine::Camera* camera = engine::Camera::Main();
    const Board* board = camera ? Board::Find(*camera->Owner().GetWorld()) : nullptr;
    for (int tries = 0; board && tries < 12; ++tries) {
      const glm::vec2 uv(engine::Random::Range(0.1f, 0.9f), engine::Random::Range(0.1f, 0.9f));
      finger = glm::vec2(camera->WorldToScreenPoint(board->PointAbove(uv, 0.0f)));
      Fingers().At(0, engine::InputEvent::FingerMove(kFingerA, finger));
      co_await StartRoutine(Frames(kDropHold));
      dragged = a.item.Get();
      if (!dragged || !dragged->DragOver()) break;
    }
  }
  Fingers().At(0, engine::InputEvent::FingerUp(kFingerA, finger));
  co_await StartRoutine(Frames(2));
  const AItem* first = a.item.Get();
  merged = !first || !b.item.Get() || first->IsMerging() || !first->IsInPlay();
  if (!merged) engine::Log::Warning("AutoPlayer: the drag of " + lastMove_ + " started no merge");
}

std::optional<AutoPlayer::Pick> AutoPlayer::Occluder(const Level& level) const {
  const engine::Camera* camera = engine::Camera::Main();
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  if (!camera || !physics) return std::nullopt;
  for (const AItem* hidden : level.ItemsInPlay()) {
    if (!hidden->IsInPlay() || !AtRest(*hidden, restSpeed) || Aim(*hidden)) continue;
    const glm::vec3 centre = camera->WorldToScreenPoint(hidden->GetTransform().Position());
    if (centre.z <= 0.0f) continue;
    engine::RayHit hit;
    if (!physics->RayCast(camera->ScreenPointToRay(glm::vec2(centre)), hit) || !hit.body) continue;
    AItem* blocker = hit.body->Owner().GetComponent<AItem>();
    if (!blocker || blocker == hidden || !blocker->IsInPlay()) continue;
    if (Aim(*blocker)) return Pick{blocker};
  }
  return std::nullopt;
}

engine::Routine AutoPlayer::MoveAside(Pick pick) {
  const engine::Camera* camera = engine::Camera::Main();
  const Board* board = camera ? Board::Find(*camera->Owner().GetWorld()) : nullptr;
  if (!board) co_return;
  // A press held past the tap time drags the item in either mode; it is let go over a random
  // spot of the board (a drop on another item may merge, which the plan allows for next time).
  const glm::vec2 to(camera->WorldToScreenPoint(
      board->PointAbove({engine::Random::Range(0.15f, 0.85f), engine::Random::Range(0.15f, 0.85f)}, 0.0f)));
  constexpr int kHoldFrames = 20;
  const int frames = kHoldFrames + dragFrames + kDropHold;
  const Aimed at = AimAtEndOfFrame(
      [this, item = pick.item] { return Aim(item); },
      [to, steps = dragFrames, frames](glm::vec2 from) {
        Fingers().At(0, engine::InputEvent::FingerDown(kFingerA, from));
        for (int f = 1; f <= steps; ++f) {
          const float t = static_cast<float>(f) / static_cast<float>(steps);
          Fingers().At(kHoldFrames + f, engine::InputEvent::FingerMove(kFingerA, from + (to - from) * t));
        }
        Fingers().At(frames, engine::InputEvent::FingerUp(kFingerA, to));
      });
  co_await engine::NextFrame{};
  if (!*at) co_return;
  co_await StartRoutine(Frames(frames + 1));
  ++movedAside;
}

bool AutoPlayer::TapNextButton() {
  Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance();
  GameDonePanel* done = ui ? ui->GetCurrentPanelAs<GameDonePanel>() : nullptr;
  engine::Button* next = done ? done->nextButton.Get() : nullptr;
  if (!next || !next->Owner().ActiveInHierarchy()) return false;
  auto* rect = next->Owner().GetComponent<engine::UiRect>();
  if (!rect) return false;
  Fingers().Tap(rect->ScreenRect().Center(), 2);
  ++levels;
  return true;
}

void RegisterAutoPlayTypes() { engine::TypeRegistry::Register<AutoPlayer>(); }
