// Which coordinates a transform's values are read in: the world's, or the transform's own parent's.
#pragma once

namespace Tovik::Base {

enum class Space {
  World = 0,  // world position, rotation and (lossy) scale
  Self = 1,   // local values, relative to the parent
};

}  // namespace Tovik::Base
