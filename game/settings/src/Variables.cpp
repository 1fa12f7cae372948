/*
 * Names the stored fields of the tuning asset and its two nested records, and lets one run
 * override the merge mode on the loaded instance.
 */
#include "game/settings/Variables.h"

#include "engine/assets/Assets.h"

void GameplayVars::Describe(engine::TypeBuilder<GameplayVars>& type) { type.Field("merge", &GameplayVars::merge); }

void ItemVars::Describe(engine::TypeBuilder<ItemVars>& type) {
  type.Field("fillSelected", &ItemVars::fillSelected);
  type.Field("fillCanMerge", &ItemVars::fillCanMerge);
  type.Field("fillNotMerge", &ItemVars::fillNotMerge);
  type.Field("outlineStd", &ItemVars::outlineStd);
  type.Field("outlineFancy", &ItemVars::outlineFancy);
  type.Field("mergeFx", &ItemVars::mergeFx);
}

void Variables::Describe(engine::TypeBuilder<Variables>& type) {
  type.Field("gameplay", &Variables::gameplay);
  type.Field("item", &Variables::item);
}

bool OverrideMergeMode(engine::Assets& assets, GameplayVars::Merge mode) {
  // The asset is loaded once and shared: Main and every item read this same instance.
  std::shared_ptr<Variables> variables = assets.Load<Variables>(kVariablesPath);
  if (!variables) return false;
  // MergeMode() looks at runMerge first: with the player's choice DragNDrop and a mode of Tap
  // here, the run plays with Tap.
  variables->gameplay.runMerge = mode;
  return true;
}

