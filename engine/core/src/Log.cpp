/*
 * Sends each log line to the registered sinks in the order they were added, then to stderr unless
 * one of them silences it. Sinks live in one process-wide list and are identified by token.
 * LogCapture is a sink with a lifetime: it registers in its constructor, collects lines while it
 * exists and unregisters in its destructor.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct Sink {
  int token;
  std::function<void(const LogLine&)> write;
  bool silencesStderr;
};

// A function-local static is built on first use, so logging also works from the initializers of
// other globals.
std::vector<Sink>& Sinks() {
  static std::vector<Sink> sinks;
  return sinks;
}
int nextToken = 1;

int AddSink(std::function<void(const LogLine&)> sink, bool silencesStderr) {
  int token = nextToken++;
  Sinks().push_back({token, std::move(sink), silencesStderr});
  return token;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  bool toStderr = true;
  // A sink may remove itself while it runs, so walk a copy.
  std::vector<Sink> sinks = Sinks();
  for (const Sink& sink : sinks) {
    sink.write(line);
    // One silencing sink is enough to turn stderr off for the line, whatever the others say.
    toStderr = toStderr && !sink.silencesStderr;
  }
  if (toStderr) {
    // Passing data() to %s works because LogLevelName returns only string literals, which end in a
    // null character.
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level).data(), line.text.c_str());
  }
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(std::string_view text) { Write(LogLevel::Exception, text); }

int AddLogSink(std::function<void(const LogLine&)> sink) { return AddSink(std::move(sink), false); }

// An unknown or already removed token matches nothing and is ignored.
void RemoveLogSink(int token) {
  auto& sinks = Sinks();
  std::erase_if(sinks, [token](const Sink& s) { return s.token == token; });
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
  // The sink holds `this`, so it must not outlive the capture; the destructor removes it. Without
  // echo, the sink silences stderr.
  token_ = AddSink([this](const LogLine& line) { lines_.push_back(line); }, !echo_);
}

LogCapture::~LogCapture() { RemoveLogSink(token_); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> texts;
  for (const LogLine& line : lines_) {
    if (line.level == level) texts.push_back(line.text);
  }
  return texts;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const LogLine& line : lines_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
