// The engine's log: one line per message, at one of four levels.
//
// Failures in frame code are logged and the operation is skipped; nothing throws. Messages start
// with the function that failed ("Assets::LoadScene(): scenes/Main.json not found"), unless a game
// text is prescribed. Lines go to every installed sink; with no sink installed they go to stderr.
// Tests install a LogCapture to read what was logged. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

/// The level's name as printed: "info", "warning", "error", "exception".
std::string_view LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
/// A failure caught where it was thrown (the bus logs a failing listener with this).
void Exception(std::string_view text);
void Write(LogLevel level, std::string_view text);
}  // namespace Log

/// A sink receives every line written while it is installed. Returns a token for RemoveLogSink.
int AddLogSink(std::function<void(const LogLine&)> sink);
void RemoveLogSink(int token);

/// Records every line written during its lifetime (and keeps them from stderr unless echo is set).
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  /// The texts of the lines of one level, in order.
  std::vector<std::string> Texts(LogLevel level) const;
  /// True when some line of the level contains the fragment.
  bool Contains(LogLevel level, std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int token_;
  bool echo_;
};

}  // namespace engine
