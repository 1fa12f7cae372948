// ScreenUi: the world's answer to "does the user interface take a touch at this screen point?".
//
// Packages that turn touches into actions in the scene (the touch package, before it casts a
// finger's ray) must not act on a touch the player meant for a button or a panel, yet they sit
// beside the UI package, not above it. So the question lives here, in the core both depend on:
// the UI package registers its answer (a ScreenUiQuery) with the world's ScreenUi, and the
// others ask the service. A world without a UI has no answer registered, and then no point is
// UI. One answer per world: a new registration replaces the old, and an answerer withdraws only
// itself. The answerer must withdraw before it dies; making the service before the answerer (as a
// world service made in the answerer's constructor is) keeps the service alive longer. Screen
// points are pixels with the origin at the bottom-left corner. Main thread only.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/World.h"

namespace engine {

/// What the UI package implements: whether UI that takes touches lies under a screen point.
class ScreenUiQuery {
 public:
  virtual ~ScreenUiQuery() = default;
  /// True when a visible element of the user interface that takes touches is under the point.
  virtual bool IsUiAt(glm::vec2 screen) const = 0;
};

class ScreenUi final : public WorldService {
 public:
  /// Made by World::Service<ScreenUi>(), with no answer registered.
  explicit ScreenUi(World& /*world*/) {}

  /// Makes `query` the world's answer (it is not owned); null withdraws whatever is registered.
  void SetQuery(const ScreenUiQuery* query) { query_ = query; }
  /// Withdraws `query` if it is the registered answer; another answer stays.
  void Withdraw(const ScreenUiQuery* query) {
    if (query_ == query) query_ = nullptr;
  }
  /// True when the registered answer says the point is UI; false without an answer.
  bool IsUiAt(glm::vec2 screen) const { return query_ != nullptr && query_->IsUiAt(screen); }

 private:
  const ScreenUiQuery* query_ = nullptr;
};

}  // namespace engine
