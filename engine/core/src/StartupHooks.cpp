#include "engine/core/StartupHooks.h"

#include <vector>

namespace engine {
namespace {
struct Hooks {
  std::vector<void (*)()> hooks;
  std::size_t ran = 0;
};
// A function-local static: hooks are added from other files' static initialisers, whose order
// relative to this file's is not fixed.
Hooks& Registered() {
  static Hooks hooks;
  return hooks;
}
}  // namespace

bool AddStartupHook(void (*hook)()) {
  Registered().hooks.push_back(hook);
  return true;
}

void RunStartupHooks() {
  Hooks& h = Registered();
  while (h.ran < h.hooks.size()) h.hooks[h.ran++]();
}

}  // namespace engine
