// Lazy loading of the video libraries and their log lines into ours.
#include "engine/platform/av_library.h"

#include <dlfcn.h>

#include <cstdarg>
#include <string_view>
#include <thread>

#include "engine/base/log.h"

namespace eng {
namespace {

// By major version, so the sonames follow the headers we were built with.
#define TOVALIN_SONAME(base, major) base ".so." #major
// The extra step lets the version macro expand before # turns it into text: with a major of N the
// result is "libavutil.so.N", while calling TOVALIN_SONAME directly would put the macro's name
// where the number belongs.
#define TOVALIN_SONAME_OF(base, major) TOVALIN_SONAME(base, major)
constexpr const char* kAvutil = TOVALIN_SONAME_OF("libavutil", LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = TOVALIN_SONAME_OF("libavcodec", LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = TOVALIN_SONAME_OF("libavformat", LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwscale = TOVALIN_SONAME_OF("libswscale", LIBSWSCALE_VERSION_MAJOR);

// Load runs at most once: NotTried moves to Loaded or Failed and neither is left again, with
// sError keeping the reason for later Get calls.
enum class LoadState { NotTried, Loaded, Failed };
LoadState sState = LoadState::NotTried;
std::string sError;
AvApi sApi;
std::thread::id sLogThread;

void LogCallback(void* avcl, int level, const char* format, va_list args) {
  // Levels in libav grow as messages matter less, so a level above warning means info or debug.
  if (level > AV_LOG_WARNING || std::this_thread::get_id() != sLogThread || !sApi.av_log_format_line2) return;
  char line[1024];
  int printPrefix = 1;
  va_list copy;
  // The caller still owns args, so the formatter consumes a copy.
  va_copy(copy, args);
  sApi.av_log_format_line2(avcl, level, format, copy, line, sizeof(line), &printPrefix);
  va_end(copy);
  std::string_view text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  if (text.empty()) return;
  Log::Warning("[VideoDecoder] libav: " + std::string(text));
}

bool Load(std::string& error) {
  void* avutil = dlopen(kAvutil, RTLD_NOW | RTLD_LOCAL);
  // Each library is opened only if the one before it was, so dlerror describes the first failure.
  void* avcodec = avutil ? dlopen(kAvcodec, RTLD_NOW | RTLD_LOCAL) : nullptr;
  void* avformat = avcodec ? dlopen(kAvformat, RTLD_NOW | RTLD_LOCAL) : nullptr;
  void* swscale = avformat ? dlopen(kSwscale, RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (!swscale) {
    const char* why = dlerror();
    error = std::string("cannot load the video libraries: ") + (why ? why : "unknown reason");
    return false;
  }
  // The libraries stay loaded for the rest of the run: handles are never closed.
  AvApi api;
#define TOVALIN_AV_RESOLVE(lib, name)                                 \
  api.name = reinterpret_cast<decltype(api.name)>(dlsym(lib, #name)); \
  if (!api.name) {                                                    \
    error = std::string("video library function missing: ") + #name;  \
    return false;                                                     \
  }
  // Filled into a local table first: one missing function returns false and leaves sApi all null.
  TOVALIN_AV_FUNCTIONS(TOVALIN_AV_RESOLVE)
#undef TOVALIN_AV_RESOLVE
  sApi = api;
  // The table and the thread are set before the callback is installed, because LogCallback reads
  // both.
  sLogThread = std::this_thread::get_id();
  sApi.av_log_set_callback(&LogCallback);
  return true;
}

}  // namespace

const AvApi* AvLibrary::Get(std::string* error) {
  if (sState == LoadState::NotTried) {
    sState = Load(sError) ? LoadState::Loaded : LoadState::Failed;
    if (sState == LoadState::Failed) Log::Error("[VideoDecoder] " + sError);
  }
  if (sState == LoadState::Loaded) return &sApi;
  if (error) *error = sError;
  return nullptr;
}

bool AvLibrary::loaded() { return sState == LoadState::Loaded; }

std::string AvErrorText(const AvApi& av, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  // av_strerror returns a negative value when it has no text for the code; -9999 would then read
  // "error -9999".
  if (av.av_strerror(code, text, sizeof(text)) < 0) return "error " + std::to_string(code);
  return text;
}

}  // namespace eng
