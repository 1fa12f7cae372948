#include "game/items/Item.h"

ItemDataList Item::GetChildrenData(bool /*onlyActive*/) const { return {}; }

void Item::Init(AItem& /*input1*/, AItem& /*input2*/) {}
