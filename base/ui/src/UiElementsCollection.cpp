/*
 * Ties the template list to the "panels" key of the asset.
 */
#include "base/ui/UiElementsCollection.h"

namespace Tovik::Base {

void UiElementsCollection::Describe(engine::TypeBuilder<UiElementsCollection>& type) {
  type.Field("panels", &UiElementsCollection::panels);
}

}  // namespace Tovik::Base
