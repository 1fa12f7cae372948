// Start-up hooks: work that must run when the application starts, before the first scene loads.
// A library registers its hook from a static initialiser in one of its source files; the
// application runs them all once, in the order registered, before it loads its first scene.
#pragma once

#include <functional>

namespace engine {

/// Registers a hook; returns true so that it can initialise a static flag.
bool AddStartupHook(void (*hook)());
/// Runs every registered hook that has not run yet. Called by the application (and by tests).
void RunStartupHooks();

}  // namespace engine
