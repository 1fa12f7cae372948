/*
 * Turns the program's arguments into Options and refuses bad values and options that do not go
 * together. ParseCommandLine walks the list once over a default Options, then checks the options
 * against each other; a failure is an empty result with the reason in the caller's error text.
 * ReplayOptions sends the command line kept in a recording through the same parser, then lays the
 * recorded values and the few options given beside --replay over the result.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {
// Takes the text only when the number fills it: for "12a" from_chars reads 12 and stops at the a,
// short of the text's end, so the call fails. out may hold that 12 by then, so callers drop it on
// failure. Leading blanks, a plus sign, an empty text and a number too large for Int fail through
// ec.
template <class Int>
bool ParseNumber(const std::string& text, Int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

// The defaults named in this text are typed by hand; Options in CommandLine.h holds the real ones
// (Loading, 540x960), so the two change together.
std::string Usage() {
  return "usage: merge3d [options]\n"
         "  --headless        run without a window, on the fixed-step clock\n"
         "  --frames N        run N frames, then exit (needed with --headless)\n"
         "  --scene NAME      the scene to load from assets/scenes/ (default: Loading, which loads Main)\n"
         "  --assets DIR      the assets folder (default: the one beside the program)\n"
         "  --seed N          seed of the global random generator\n"
         "  --screenshot FILE write a PNG of the last frame to FILE (headless: drawn off-screen)\n"
         "  --size WxH        screen size in pixels: the window, the picture or a headless run's (default: 540x960)\n"
         "  --merge tap|drag  how items are merged in this run (default: the player's setting, else the tuning value)\n"
         "  --autoplay        a bot plays: it taps pairs that merge and the next button\n"
         "  --save-dir DIR    keep the save file and screenshots in DIR (default: the user's data folder)\n"
         "  --check-levels    prove that every level can be played to its end; exit 1 naming any that cannot\n"
         "  --level-sheet FILE draw the first frame of every level into one PNG grid, then exit\n"
         "  --record FILE     keep the seed, the command line and every input event by frame in FILE\n"
         "  --replay FILE     play a recording back headless, to the same frames (beside it only\n"
         "                    --screenshot, --save-dir, --assets and --frames)\n"
         "  --help            this text\n";
}

// Options may come in any order and a repeated one takes its last value: "--frames 10 --frames 20"
// runs 20. Checks between options therefore wait until the loop is done.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i onto the option's value, so that the loop's own ++i then steps past it. The next
    // argument is taken whatever it looks like.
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
      // -1 means no limit in Options, so a typed negative is refused. 0 is allowed and ends the
      // run before its first frame.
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
      // Being unsigned, it refuses a minus sign and numbers above 4294967295. options.seed stays
      // unset until a whole value is read, so a set seed means that one was given.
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
    } else if (arg == "--record") {
      const std::string* v = value("a file name");
      if (!v) return std::nullopt;
      options.record = *v;
    } else if (arg == "--replay") {
      const std::string* v = value("a file name");
      if (!v) return std::nullopt;
      options.replay = *v;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--save-dir") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      options.saveDir = *v;
    } else if (arg == "--merge") {
      const std::string* v = value("tap or drag");
      if (!v) return std::nullopt;
      // Boot() takes a non-empty text other than "drag" as tap, so a typing error has to be caught
      // here.
      if (*v != "tap" && *v != "drag") {
        error = "--merge needs tap or drag, not \"" + *v + "\"";
        return std::nullopt;
      }
      options.merge = *v;
    } else if (arg == "--size") {
      const std::string* v = value("a size WxH");
      if (!v) return std::nullopt;
      // Splits at the first x: "540x960" gives 540 and 960, while "1x2x3" leaves "2x3" for the
      // height, which ParseNumber refuses.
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
  if (!options.replay.empty()) {
    // The run is the recorded one; only where its results go, and how long it runs, are free.
    const Options plain;
    // An option counts as given when it differs from its default, so --size 540x960 passes here.
    // --headless is not refused, since ReplayOptions turns it on anyway.
    if (!options.record.empty() || options.autoplay || options.scene != plain.scene || options.seed ||
        !options.merge.empty() || options.width != plain.width || options.height != plain.height ||
        options.checkLevels || !options.levelSheet.empty()) {
      error = "--replay takes the scene, seed, size, merge mode and bot from the recording; give only "
              "--screenshot, --save-dir, --assets and --frames with it";
      return std::nullopt;
    }
  } else if (options.headless && options.frames < 0 && !options.checkLevels && options.levelSheet.empty()) {
    // Without a window to close, a frame limit has to end the run. A replay gets its length from
    // ReplayOptions, and the two level runs end by themselves.
    error = "--headless needs --frames N";
    return std::nullopt;
  }
  // Neither level run goes through Frame() and Finish(), which write a recording's frame lines and
  // its last line.
  if (!options.record.empty() && (options.checkLevels || !options.levelSheet.empty())) {
    error = "--record keeps a played run; it does not go with --check-levels or --level-sheet";
    return std::nullopt;
  }
  options.arguments = args;
  return options;
}

std::optional<Options> ReplayOptions(const Options& given, const std::vector<std::string>& recorded,
                                     std::uint32_t seed, int width, int height, int frames, std::string& error) {
  std::string why;
  std::optional<Options> options = ParseCommandLine(recorded, why);
  if (!options || !options->replay.empty()) {
    error = "the recorded command line cannot be replayed: " + (options ? "it is a replay itself" : why);
    return std::nullopt;
  }
  options->headless = true;
  // The recorded arguments still name their own --record file; left in, the replay would start a
  // recorder and truncate that file.
  options->record.clear();
  options->replay = given.replay;
  options->seed = seed;
  options->width = width;
  options->height = height;
  // These two are replaced even when empty, so a replay does not write over the recorded run's
  // picture or use its save folder. The assets folder below falls back to the recorded one.
  options->screenshot = given.screenshot;
  options->saveDir = given.saveDir;
  if (!given.assets.empty()) options->assets = given.assets;
  // Testing for 0 or more lets --frames 0 count as given: with 600 recorded frames, -1 runs 600,
  // 10 runs 10 and 0 runs none.
  options->frames = given.frames >= 0 ? given.frames : frames;
  options->arguments = given.arguments;
  return options;
}

}  // namespace app
