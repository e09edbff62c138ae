// The time texts of the label timers: any number of seconds with any
// pattern gives a text, never undefined behaviour.
#include <cstring>

#include "core/time/time_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(double)) return 0;
  double seconds = 0;
  std::memcpy(&seconds, data, sizeof(double));
  const std::string_view pattern = fuzz::AsText(data + sizeof(double), size - sizeof(double));
  std::string out;
  (void)TimeText::FormatDuration(seconds, pattern, out);
  (void)TimeText::FormatTimer(seconds, pattern, out);
  const int mono = size > 9 ? static_cast<int8_t>(data[8]) * 100 : 0;
  (void)TimeText::Monospace(pattern, mono, (size & 1) != 0);
  return 0;
}
