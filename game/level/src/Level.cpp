#include "game/level/Level.h"

#include <algorithm>

#include "base/bus/CentralBus.h"
#include "base/extensions/ComponentExtensions.h"
#include "engine/core/SceneObject.h"
#include "game/items/AItem.h"
#include "game/items/DisplayPlaces.h"
#include "game/level/ConfettiHat.h"

namespace {

using Tovik::Base::CentralBus;

// A part item inside a composite is one of its slots, not an item in play (before the composite's
// set-up it still carries its item component).
bool IsInsideAnotherItem(const AItem& item, const engine::SceneObject& levelRoot) {
  for (const engine::SceneObject* o = item.Owner().Parent(); o && o != &levelRoot; o = o->Parent()) {
    if (o->GetComponent<AItem>()) return true;
  }
  return false;
}

}  // namespace

void Level::Describe(engine::TypeBuilder<Level>& type) { type.Field("packs", &Level::packs); }

void Level::OnStart() {
  subscriptions_.push_back(CentralBus::Subscribe<MergeEvent>({this, &Level::ItemsMerged}, 0));
  packIndex_ = 0;
  mergeCounter_ = 0;
  mergeGoal_ = GetGoal(0);
  subscriptions_.push_back(CentralBus::Subscribe<LevelDoneEvent>({this, &Level::LevelCompleted}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<ItemCompleteEvent>({this, &Level::ItemCompleted}, 0));
}

std::vector<AItem*> Level::ItemsInPlay() const {
  std::vector<AItem*> items;
  for (AItem* item : Owner().GetComponentsInChildren<AItem>(false)) {
    if (item->IsDestroyQueued() || item->Owner().IsDestroyQueued()) continue;
    if (IsInsideAnotherItem(*item, Owner())) continue;
    items.push_back(item);
  }
  return items;
}

std::int32_t Level::GoalEstimate() const {
  // Entries are live items at first; each pair is replaced by a result template's item, which is
  // compared by identity, so two entries of one template never pair with each other.
  std::vector<const AItem*> entries;
  for (const AItem* item : ItemsInPlay()) {
    if (item->HasResult()) entries.push_back(item);
  }
  std::int32_t count = 0;
  while (true) {
    std::size_t ci = entries.size();
    std::size_t oi = entries.size();
    for (std::size_t i = 0; i < entries.size() && ci == entries.size(); ++i) {
      for (std::size_t j = 0; j < entries.size(); ++j) {
        if (entries[j] != entries[i] && AItem::CanBeMerged(*entries[i], *entries[j])) {
          ci = i;
          oi = j;
          break;
        }
      }
    }
    if (ci == entries.size()) return count;
    const AItem* c = entries[ci];
    const AItem* o = entries[oi];
    const AItem* made =
        c->HasResult() ? c->GetResult().Get() : (o->HasResult() ? o->GetResult().Get() : nullptr);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(std::max(ci, oi)));
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(std::min(ci, oi)));
    if (made) entries.push_back(made);
    ++count;
  }
}

std::int32_t Level::GetGoal(std::int32_t index) const {
  if (index >= 0 && static_cast<std::size_t>(index) < packs.size())
    return packs[static_cast<std::size_t>(index)].merges;
  return GoalEstimate();
}

void Level::RaiseProgress() const {
  // Counter over goal; a goal of nothing is met from the start (rather than infinite or not a
  // number, which no bar can show).
  const float value =
      mergeGoal_ > 0 ? static_cast<float>(mergeCounter_) / static_cast<float>(mergeGoal_) : 1.0f;
  CentralBus::Raise(ProgressEvent{{}, value, packIndex_});
}

void Level::ItemsMerged(MergeEvent&) {
  ++mergeCounter_;
  RaiseProgress();
  if (mergeCounter_ >= mergeGoal_) StartRoutine(AddPackCo());
}

engine::Routine Level::AddPackCo() {
  ++packIndex_;
  mergeCounter_ = 0;
  co_await engine::WaitSeconds(kPackDelay);
  mergeGoal_ = GetGoal(packIndex_);
  RaiseProgress();
}

void Level::ItemCompleted(ItemCompleteEvent& eventdata) {
  const std::vector<AItem*> items = ItemsInPlay();
  const bool onlyComposites =
      std::all_of(items.begin(), items.end(), [](const AItem* item) { return item->IsComposite(); });
  if (onlyComposites) {
    CentralBus::Raise(LevelDoneEvent{});
    return;
  }
  // Each finished item has a shelf place of its own, so two sent away never overlap.
  if (AItem* finished = eventdata.item) {
    finished->LeaveDisplay(DisplayPlaces::ShelfPlace(finished->DisplayOrder()), kAwayScale, kAwayDelay,
                           kAwaySeconds);
  }
}

void Level::LevelCompleted(LevelDoneEvent&) {
  ConfettiHat* hat = nullptr;
  if (Tovik::Base::ComponentExtensions::TryGetComponentInChildren(*this, hat, true))
    hat->Owner().SetActive(true);
}
