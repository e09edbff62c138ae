// The date-time reader: any text is read or refused, and what the game
// writes of a read instant reads back as the same instant, in a zone west
// of UTC as well as in UTC.
#include "engine/base/date_time.h"
#include "fuzz_support.h"

namespace {

void Check(const std::optional<eng::DateTime>& read, std::string_view text) {
  if (!read) return;
  const std::string written = read->ToIso8601();
  const auto again = eng::DateTime::ParseIso8601(written, eng::ZonelessMeans::Utc);
  if (!again) fuzz::Broken("a read instant is written as a text that does not read", std::string(text) + " -> " + written);
  if (again->ToIso8601() != written) fuzz::Broken("a written instant reads back as another", written);
  (void)read->ToLocalTime().ToGeneralString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size < 1) return 0;
  static const eng::ScopedTimeZone west("America/Los_Angeles");
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  Check(eng::DateTime::ParseIso8601(text, (data[0] & 1) ? eng::ZonelessMeans::Local : eng::ZonelessMeans::Utc), text);
  Check(eng::DateTime::ParseGeneral(text), text);
  return 0;
}
