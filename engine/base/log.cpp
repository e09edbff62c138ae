// The default log sink and the capture used by tests.
#include "engine/base/log.h"

#include <cstdio>
#include <fstream>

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

std::ofstream& LogFile() {
  static std::ofstream file;
  return file;
}

void DefaultSink(LogLevel level, std::string_view line) {
  std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), static_cast<int>(line.size()), line.data());
  auto& file = LogFile();
  if (file.is_open()) {
    file << '[' << LevelTag(level) << "] " << line << '\n';
    file.flush();
  }
}

LogSink& CurrentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view line) {
  auto& sink = CurrentSink();
  if (sink) {
    sink(level, line);
  } else {
    DefaultSink(level, line);
  }
}

void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }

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
  std::ofstream next(path, std::ios::app);
  if (!next) return false;
  file = std::move(next);
  return true;
}

}  // namespace Log

LogCapture::LogCapture() {
  mPrevious = Log::SetSink([this](LogLevel level, std::string_view text) {
    mLines.push_back({level, std::string(text)});
    if (mEcho) {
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
  for (int i = from < 0 ? 0 : from; i < static_cast<int>(mLines.size()); ++i) {
    if (mLines[i].text.find(text) != std::string::npos) return i;
  }
  return -1;
}

}  // namespace eng
