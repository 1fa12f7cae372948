/*
 * Builds a JSON snapshot of the running game for an automated player: the saved level, the screen
 * size, the button that leads on, the items and the pairs worth merging. Report gathers the items
 * first, asking PickPoint where each one in play can be touched, and then offers just those pairs
 * whose two items are at rest and touchable. Pairs name their items by index into the items array,
 * so the order in which items are gathered must hold to the end.
 */
#include "game/autoplay/PlayProbe.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/board/BoardCamera.h"
#include "game/items/AItem.h"
#include "game/level/Level.h"
#include "game/level/LevelChecker.h"
#include "game/level/LevelMode.h"
#include "game/panels/GameDonePanel.h"
#include "game/save/SaveGameManager.h"

namespace {

// Items slower than this (m/s) have settled; the bot plays by the same rule.
constexpr float kRestSpeed = 0.8f;

// Returns on the first pass of the loop, so of several matches the one FindComponents lists first
// wins; null when there is none.
template <class T>
T* FirstActive(engine::World& world) {
  for (T* found : world.FindComponents<T>(engine::FindMode::ActiveOnly)) return found;
  return nullptr;
}

// Where a finger picks the item: its centre or a point on a ring around it where a ray from the
// camera meets this item first, inside the screen's free part.
std::optional<glm::vec2> PickPoint(const AItem& item) {
  const engine::Camera* camera = engine::Camera::Main();
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  const engine::RigidBody* body = item.Body();
  if (!camera || !physics || !body) return std::nullopt;
  // Held as min x, min y, max x, max y, not as position and size. Without a BoardCamera the whole
  // screen counts as free.
  glm::vec4 free(0.0f, 0.0f, float(engine::Screen::Width()), float(engine::Screen::Height()));
  if (const BoardCamera* framing = camera->Owner().GetComponent<BoardCamera>()) free = framing->FreeRect();
  const glm::vec3 centre = camera->WorldToScreenPoint(item.GetTransform().Position());
  // At zero depth or less the item is not in front of the camera, and its projected x and y are no
  // use.
  if (centre.z <= 0.0f) return std::nullopt;
  // Tries the centre, then rings of eight points 45 degrees apart, so the point nearest the centre
  // wins after at most 25 ray casts. With radius 8, k = 2 gives a quarter turn: 8 pixels from the
  // centre along y.
  for (float radius : {0.0f, 8.0f, 16.0f, 28.0f}) {
    const int steps = radius == 0.0f ? 1 : 8;
    for (int k = 0; k < steps; ++k) {
      const float angle = float(k) * 2.0f * std::numbers::pi_v<float> / float(steps);
      const glm::vec2 at = glm::vec2(centre) + radius * glm::vec2(std::cos(angle), std::sin(angle));
      if (at.x < free.x || at.x > free.z || at.y < free.y || at.y > free.w) continue;
      engine::RayHit hit;
      // Another body hit first means the item is covered at this point, so the search moves on.
      if (physics->RayCast(camera->ScreenPointToRay(at), hit) && hit.body == body) return at;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string PlayProbe::Report(engine::World& world) {
  world.MakeCurrent();
  nlohmann::json report;
  const SaveGameManager* save = FirstActive<SaveGameManager>(world);
  report["savedLevel"] = save ? save->Level() : 0;
  report["screen"] = {engine::Screen::Width(), engine::Screen::Height()};

  const GameDonePanel* panel = FirstActive<GameDonePanel>(world);
  const engine::Button* next = panel ? panel->nextButton.Get() : nullptr;
  // The button counts only while its object is active in the hierarchy; a panel without such a
  // button leaves "done" false.
  const auto* nextRect =
      next && next->Owner().ActiveInHierarchy() ? next->Owner().GetComponent<engine::UiRect>() : nullptr;
  report["done"] = nextRect != nullptr;
  if (nextRect) {
    const glm::vec2 centre = nextRect->ScreenRect().Center();
    report["next"] = {{"x", centre.x}, {"y", centre.y}};
  }

  const LevelMode* mode = FirstActive<LevelMode>(world);
  const Level* level = mode ? mode->CurrentLevel() : nullptr;
  report["playing"] = level != nullptr && !nextRect;
  bool merging = false;
  std::vector<const AItem*> live;
  struct Seen {
    const AItem* item;
    std::optional<glm::vec2> at;
    bool atRest;
  };
  std::vector<Seen> seen;
  nlohmann::json items = nlohmann::json::array();
  if (level) {
    for (const AItem* item : level->ItemsInPlay()) {
      // Read before finished items are skipped, so a finished item that is still merging counts.
      merging = merging || item->IsMerging();
      if (item->IsFinished()) continue;
      // Takes unfinished items even when they cannot be touched, because CanFinishAfter is given
      // the whole set, not just the candidates.
      live.push_back(item);
      const engine::RigidBody* body = item->Body();
      const bool atRest = item->IsInPlay() && body && glm::length(body->Velocity()) < kRestSpeed;
      const std::optional<glm::vec2> at = item->IsInPlay() ? PickPoint(*item) : std::nullopt;
      // Grows in step with the JSON items, so index i means the same item in both.
      seen.push_back({item, at, atRest});
      nlohmann::json entry = {
          {"name", item->Owner().Name()}, {"atRest", atRest}, {"selected", item->IsSelected()}};
      if (at) {
        entry["x"] = at->x;
        entry["y"] = at->y;
      }
      items.push_back(entry);
    }
  }
  report["merging"] = merging;
  report["items"] = items;

  nlohmann::json good = nlohmann::json::array(), other = nlohmann::json::array();
  for (std::size_t i = 0; i < seen.size(); ++i) {
    for (std::size_t j = i + 1; j < seen.size(); ++j) {
      const Seen& a = seen[i];
      const Seen& b = seen[j];
      if (!a.at || !b.at || !a.atRest || !b.atRest || !AItem::CanBeMerged(*a.item, *b.item)) continue;
      // The order within a pair matters: if items 0 and 2 pass only with 2 first, [2, 0] is
      // stored.
      if (LevelChecker::CanFinishAfter(live, *a.item, *b.item)) {
        good.push_back({i, j});
      } else if (LevelChecker::CanFinishAfter(live, *b.item, *a.item)) {
        good.push_back({j, i});
      } else {
        other.push_back({i, j});
      }
    }
  }
  // Pairs that fail the check in both orders go last, so a reader taking the first pair gets a
  // passing one if any exists.
  for (const auto& pair : other) good.push_back(pair);
  report["pairs"] = good;
  return report.dump();
}
