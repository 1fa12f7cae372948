/*
 * Makes the item data, the item components and the merge sequence known to the engine's type
 * registry in one call.
 */
#include "game/items/ItemTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/items/Item.h"
#include "game/items/ItemComplex.h"
#include "game/items/ItemData.h"
#include "game/items/MergeSequence.h"

void RegisterItemTypes() {
  engine::TypeRegistry::Register<ItemData>();
  engine::TypeRegistry::Register<Item>();
  engine::TypeRegistry::Register<ItemComplex>();
  engine::TypeRegistry::Register<MergeSequence>();
}
