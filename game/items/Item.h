// Item: the plain item, with no parts. Its merge result collects nothing from it, it has no part
// kinds, and it is always complete (so a plain item without a result is a finished item).
#pragma once

#include <glm/vec4.hpp>

#include "game/items/AItem.h"

class Item : public AItem {
  M3D_TYPE(Item, AItem)

 public:
  /// A new empty list, whatever onlyActive is.
  ItemDataList GetChildrenData(bool onlyActive) const override;
  /// Always true.
  bool IsComplete() const override { return true; }

 protected:
  void Init(AItem& input1, AItem& input2) override;
  void Selected() override {}
  void Deselected() override {}

 private:
  glm::vec4 selectedFill_{0.0f};  // no look reads it yet
};
