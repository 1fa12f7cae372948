#include "game/items/AItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/items/ItemComplex.h"

void AItem::Describe(engine::TypeBuilder<AItem>& type) {
  type.Field("data", &AItem::data_);
  type.Field("result", &AItem::result_);
}

AItem::AItem() = default;
AItem::~AItem() = default;

engine::RigidBody* AItem::Body() const { return body_.Get(); }

bool AItem::CanBeMerged(const AItem& item0, const AItem& item1) {
  return item0.CanMerge(item1) || item1.CanMerge(item0);
}

bool AItem::CompareData(const std::shared_ptr<ItemData>& otherData) const {
  return otherData != nullptr && otherData == data_;
}

bool AItem::HasComplexResult() const { return dynamic_cast<const ItemComplex*>(result_.Get()) != nullptr; }

bool AItem::CanMerge(const AItem& other) const {
  // An item without a kind matches nothing: every item is expected to have one.
  const bool sameKind = CompareData(other.data_);
  const AItem* ownResult = result_.Get();
  const AItem* otherResult = other.result_.Get();
  const bool sameResultKind = ownResult && otherResult && ownResult->CompareData(otherResult->data_);
  bool partOfOther = false;
  if (ownResult && data_ && other.CompareData(ownResult->data_)) {
    const ItemDataList parts = other.GetChildrenData(false);
    partOfOther = std::find(parts.begin(), parts.end(), data_) != parts.end();
  }
  return sameKind || sameResultKind || partOfOther;
}

AItem* AItem::Merge(AItem& other) {
  const engine::TemplateRef<AItem>& chosen = result_ ? result_ : other.result_;
  if (!chosen) return this;
  engine::SceneObject* made = engine::Instantiate(*chosen.Shared(), glm::vec3(0.0f, 10.0f, 0.0f),
                                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), Owner().Parent());
  AItem* item = made ? made->GetComponent<AItem>() : nullptr;
  if (!item) {
    engine::Log::Error("AItem::Merge(): the result template " + chosen.Shared()->Path() + " made no item");
    if (made) made->Destroy();
    return this;
  }
  return item;
}
