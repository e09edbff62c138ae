// Logging for the whole game: info, warning and error lines through one sink.
// By default lines go to standard error (and to a file once one is set);
// tests replace the sink to capture what the game logged. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// A sink receives every line; it must not log itself.
using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

// Every line is masked before any sink sees it (file, console or capture):
// the values after the keys given here (see MaskKeyValues) and every
// registered secret value are replaced by "***", and the masked line is cut
// at kMaxLineBytes with " [N bytes left out]" after it.
inline constexpr size_t kMaxLineBytes = 4096;
void SetMaskedKeys(std::vector<std::string> keys);
// Registers `value` under `name`, replacing what that name had; an empty
// value forgets it. Values shorter than 4 characters are not masked: they
// would mask ordinary digits all over a line.
void SetSecret(const std::string& name, std::string value);
// The line as the sinks would get it.
std::string MaskLine(std::string_view line);

// Replaces the sink; an empty sink restores the default (stderr + file).
// Returns the sink that was in place so a caller can restore it.
LogSink SetSink(LogSink sink);
// Also appends every default-sink line to this file. Returns false when the
// file cannot be opened (nothing changes then). An empty path closes it.
bool SetFile(const std::string& path);
}  // namespace Log

// Collects the lines logged while it lives, then restores the previous sink.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return mLines; }
  // True when some line holds `text` (any level, or the given level).
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  // How many lines hold `text`.
  int Count(std::string_view text) const;
  // Index of the first line holding `text` at or after `from`, or -1.
  int IndexOf(std::string_view text, int from = 0) const;
  void Clear() { mLines.clear(); }
  // Also pass lines on to the previous sink (off by default to keep tests quiet).
  void SetEcho(bool echo) { mEcho = echo; }

 private:
  std::vector<Line> mLines;
  LogSink mPrevious;
  bool mEcho = false;
};

}  // namespace eng
