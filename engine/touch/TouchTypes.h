// Registers the touch package's classes with the field registry, so that data files can name them
// ("TouchSettings", "SelectableByFinger", "FingerSelector", "FingerTap"). The app and the tests call
// it once before loading; calling it again is harmless.
#pragma once

namespace engine {

/// Makes the touch package's components and settings known to data files.
void RegisterTouchTypes();

}  // namespace engine
