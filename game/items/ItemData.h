// ItemData: one kind of item, as a data asset with no fields ({"type": "ItemData"}).
//
// Kinds are compared by identity: two items are of the same kind when their `data` fields name the
// same asset file, which the asset cache loads once and shares. Lists of kinds compare the same way.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/DataAsset.h"

class ItemData final : public engine::DataAsset {
  M3D_TYPE(ItemData, engine::DataAsset)
};

/// A list of kinds; membership and removal go by identity.
using ItemDataList = std::vector<std::shared_ptr<ItemData>>;
