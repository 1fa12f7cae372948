// The game's tuning values, a data asset that items read through Main::Instance()->Variables().
#pragma once

#include <glm/vec4.hpp>
#include <optional>

#include "engine/core/DataAsset.h"
#include "engine/core/Template.h"

/// Gameplay switches. The merge mode of a run comes in three layers: the tuning value `merge`
/// (from the asset file), over it the player's choice in the settings, over both the command
/// line's --merge for one run. Read it through MergeMode().
struct GameplayVars {
  M3D_RECORD(GameplayVars)
  /// How the player merges two items (stored as a 32-bit integer).
  enum class Merge : int {
    Tap = 0,        // tap an item to select it, then tap a partner
    DragNDrop = 1,  // drag an item and drop it onto a partner
  };
  static void Describe(engine::TypeBuilder<GameplayVars>& type);

  /// The merge mode this run plays with.
  Merge MergeMode() const { return runMerge.value_or(playerMerge.value_or(merge)); }

  Merge merge = Merge::Tap;           // the tuning value
  std::optional<Merge> playerMerge;   // the player's choice (not stored in the asset)
  std::optional<Merge> runMerge;      // this run's --merge (not stored in the asset)
};

template <>
struct engine::EnumNames<GameplayVars::Merge> {
  static std::vector<std::string_view> Names() { return {"Tap", "DragNDrop"}; }
};

/// Item look and effects. Colours are RGBA.
struct ItemVars {
  M3D_RECORD(ItemVars)
  static void Describe(engine::TypeBuilder<ItemVars>& type);

  glm::vec4 fillSelected{1.0f};   // fill of the outline style Selected
  glm::vec4 fillCanMerge{1.0f};   // fill of the outline style CanMerge
  glm::vec4 fillNotMerge{1.0f};   // fill of the outline style CannotMerge
  glm::vec4 outlineStd{1.0f};     // outline of an ordinary item
  glm::vec4 outlineFancy{1.0f};   // outline of a composite item, or of one whose result is composite
  engine::TemplateRef<> mergeFx;  // effect made where a merge produces its result
};

class Variables : public engine::DataAsset {
  M3D_TYPE(Variables, engine::DataAsset)

 public:
  static void Describe(engine::TypeBuilder<Variables>& type);

  GameplayVars gameplay;
  ItemVars item;
};

/// Test switches; it has no values of its own yet.
class TestVariables : public engine::DataAsset {
  M3D_TYPE(TestVariables, engine::DataAsset)
};

namespace engine {
class Assets;
}

/// The path of the game's tuning asset, which Main refers to.
inline constexpr const char* kVariablesPath = "settings/Variables.json";

/// Sets the merge mode of the game's tuning asset for this run (the command line's --merge), over
/// the tuning value and the player's choice; call before the scene loads. False (with an error)
/// when the asset cannot be loaded.
bool OverrideMergeMode(engine::Assets& assets, GameplayVars::Merge mode);

