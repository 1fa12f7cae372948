// The page's way to the probes: window.merge3dProbe(name) (Page.js) calls this export.
#include <emscripten.h>

#include <string>

#include "engine/platform/Probes.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* m3d_probe(const char* name) {
  static std::string report;  // lives until the next call; the page copies it at once
  report = engine::Probes::Report(name ? name : "");
  return report.c_str();
}
