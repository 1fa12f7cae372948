// Registration of the particle package's classes with the field registry, so that files can name
// them (ParticleSystem, and the records it holds). Call once at start-up and in tests before
// loading.
#pragma once

namespace engine {

/// Registers ParticleSystem (and the render package's types, which its material needs).
void RegisterFxTypes();

}  // namespace engine
