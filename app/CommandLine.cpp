#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {
template <class Int>
bool ParseNumber(const std::string& text, Int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string Usage() {
  return "usage: merge3d [options]\n"
         "  --headless        run without a window, on the fixed-step clock\n"
         "  --frames N        run N frames, then exit (needed with --headless)\n"
         "  --scene NAME      the scene to load from assets/scenes/ (default: Loading, which loads Main)\n"
         "  --assets DIR      the assets folder (default: the one beside the program)\n"
         "  --seed N          seed of the global random generator\n"
         "  --screenshot FILE write a PNG of the last frame to FILE (headless: drawn off-screen)\n"
         "  --size WxH        window or picture size in pixels (default: 540x960)\n"
         "  --merge tap|drag  how items are merged in this run (default: the player's setting, else the tuning value)\n"
         "  --autoplay        a bot plays: it taps pairs that merge and the next button\n"
         "  --save-dir DIR    keep the save file and screenshots in DIR (default: the user's data folder)\n"
         "  --check-levels    prove that every level can be played to its end; exit 1 naming any that cannot\n"
         "  --level-sheet FILE draw the first frame of every level into one PNG grid, then exit\n"
         "  --help            this text\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--frames") {
      const std::string* v = value("a number of frames");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, options.frames) || options.frames < 0) {
        error = "--frames needs a whole number of at least 0, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (arg == "--scene") {
      const std::string* v = value("a scene name");
      if (!v) return std::nullopt;
      options.scene = *v;
    } else if (arg == "--assets") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      options.assets = *v;
    } else if (arg == "--seed") {
      const std::string* v = value("a number");
      if (!v) return std::nullopt;
      std::uint32_t seed = 0;
      if (!ParseNumber(*v, seed)) {
        error = "--seed needs a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
      options.seed = seed;
    } else if (arg == "--screenshot") {
      const std::string* v = value("a file name");
      if (!v) return std::nullopt;
      options.screenshot = *v;
    } else if (arg == "--check-levels") {
      options.checkLevels = true;
    } else if (arg == "--level-sheet") {
      const std::string* v = value("a file name");
      if (!v) return std::nullopt;
      options.levelSheet = *v;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--save-dir") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      options.saveDir = *v;
    } else if (arg == "--merge") {
      const std::string* v = value("tap or drag");
      if (!v) return std::nullopt;
      if (*v != "tap" && *v != "drag") {
        error = "--merge needs tap or drag, not \"" + *v + "\"";
        return std::nullopt;
      }
      options.merge = *v;
    } else if (arg == "--size") {
      const std::string* v = value("a size WxH");
      if (!v) return std::nullopt;
      const std::size_t x = v->find('x');
      if (x == std::string::npos || !ParseNumber(v->substr(0, x), options.width) ||
          !ParseNumber(v->substr(x + 1), options.height) || options.width < 16 || options.height < 16 ||
          options.width > 8192 || options.height > 8192) {
        error = "--size needs WIDTHxHEIGHT, each 16 to 8192 pixels, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown option \"" + arg + "\"";
      return std::nullopt;
    }
  }
  if (options.headless && options.frames < 0 && !options.checkLevels && options.levelSheet.empty()) {
    error = "--headless needs --frames N";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
