/*
 * Maps names to reporter callbacks; Set() with an empty reporter removes the name, and Report()
 * gives an empty string for an unknown one.
 */
#include "engine/platform/Probes.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, Probes::Reporter, std::less<>>& Reporters() {
  // Built on first use, so Set() works even during static initialisation.
  static std::map<std::string, Probes::Reporter, std::less<>> reporters;
  return reporters;
}

}  // namespace

void Probes::Set(std::string_view name, Reporter report) {
  if (report) {
    Reporters()[std::string(name)] = std::move(report);
  } else if (auto found = Reporters().find(name); found != Reporters().end()) {
    Reporters().erase(found);
  }
}

std::string Probes::Report(std::string_view name) {
  auto found = Reporters().find(name);
  return found != Reporters().end() ? found->second() : std::string();
}

}  // namespace engine
