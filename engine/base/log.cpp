// The default log sink and the capture used by tests.
#include "engine/base/log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <utility>

#include "engine/base/key_value_mask.h"

namespace eng {
namespace {

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

// The stream is built on first use and starts closed, so DefaultSink writes to standard error
// alone until SetFile opens it.
std::ofstream& LogFile() {
  static std::ofstream file;
  return file;
}

void DefaultSink(LogLevel level, std::string_view line) {
  // The view need not end in a zero byte, so its length goes in as the precision, which printf
  // expects as an int.
  std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), static_cast<int>(line.size()), line.data());
  auto& file = LogFile();
  if (file.is_open()) {
    file << '[' << LevelTag(level) << "] " << line << '\n';
    // Flushing each line keeps what was logged before a crash from being lost in the stream's
    // buffer.
    file.flush();
  }
}

constexpr const char* kMask = "***";
constexpr size_t kShortestSecret = 4;

std::vector<std::string>& MaskedKeys() {
  static std::vector<std::string> keys;
  return keys;
}

std::map<std::string, std::string>& Secrets() {
  static std::map<std::string, std::string> secrets;
  return secrets;
}

LogSink& CurrentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

namespace Log {

void SetMaskedKeys(std::vector<std::string> keys) { MaskedKeys() = std::move(keys); }

// A short value also drops the one registered before it: after "abcdef", setting "abc" under the
// same name leaves nothing masked for that name.
void SetSecret(const std::string& name, std::string value) {
  auto& secrets = Secrets();
  if (value.size() < kShortestSecret) {
    secrets.erase(name);
  } else {
    secrets[name] = std::move(value);
  }
}

// Masking comes before cutting, so a secret that straddles the limit is replaced whole and no
// piece of it survives at the end of the line.
std::string MaskLine(std::string_view line) {
  std::string out = MaskedKeys().empty() ? std::string(line) : MaskKeyValues(line, MaskedKeys(), kMask);
  for (const auto& [name, value] : Secrets()) {
    // Secrets holds no value under 4 bytes, so the search text is never empty and the 3-byte mask
    // is always shorter than what it replaces.
    size_t at = out.find(value);
    while (at != std::string::npos) {
      // With the value "x***", the line "xx***" matches at 1 and becomes "x***", which matches
      // again at 0 and ends as "***".
      out.replace(at, value.size(), kMask);
      // The mask with what stands before it may spell the value again; each
      // replacement shortens the line, so this ends.
      at = out.find(value, at >= value.size() ? at - value.size() : 0);
    }
  }
  if (out.size() > kMaxLineBytes) {
    // Cut where a character starts, so the line stays UTF-8.
    size_t cut = kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    // Counted before the resize, in bytes of the masked line: 5000 ASCII bytes keep 4096 and
    // report 904. The note comes on top of the limit.
    const size_t left = out.size() - cut;
    out.resize(cut);
    out += " [" + std::to_string(left) + " bytes left out]";
  }
  return out;
}

void Write(LogLevel level, std::string_view line) {
  // The sink gets a view into this local string, so one that keeps the text must copy it, as
  // LogCapture does.
  const std::string masked = MaskLine(line);
  auto& sink = CurrentSink();
  if (sink) {
    sink(level, masked);
  } else {
    DefaultSink(level, masked);
  }
}

void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }

// An empty result means the default sink was in place; passing it back here restores that.
LogSink SetSink(LogSink sink) {
  LogSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

bool SetFile(const std::string& path) {
  auto& file = LogFile();
  if (path.empty()) {
    file.close();
    return true;
  }
  // Opening into a separate stream first means a failed open leaves the current file in use.
  std::ofstream next(path, std::ios::app);
  if (!next) return false;
  file = std::move(next);
  return true;
}

}  // namespace Log

// The sink holds this object's address, so the capture must stay where it was built. Nested
// captures must end in reverse order, since each one puts back the sink it found.
LogCapture::LogCapture() {
  mPrevious = Log::SetSink([this](LogLevel level, std::string_view text) {
    mLines.push_back({level, std::string(text)});
    if (mEcho) {
      // The text was masked in Write, so the previous sink is called directly. An empty one stands
      // for the default sink.
      if (mPrevious) {
        mPrevious(level, text);
      } else {
        DefaultSink(level, text);
      }
    }
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(mPrevious)); }

bool LogCapture::Contains(std::string_view text) const { return IndexOf(text) >= 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& line : mLines) {
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& line : mLines) {
    if (line.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

int LogCapture::IndexOf(std::string_view text, int from) const {
  // A negative start counts as 0 and one past the end finds nothing, so passing the last result
  // plus 1 walks through the matches.
  for (int i = from < 0 ? 0 : from; i < static_cast<int>(mLines.size()); ++i) {
    if (mLines[i].text.find(text) != std::string::npos) return i;
  }
  return -1;
}

}  // namespace eng
