// The marker every event record implements: the central bus only carries types derived from it.
#pragma once

namespace Tovik::Base {

struct IEvent {};

}  // namespace Tovik::Base
