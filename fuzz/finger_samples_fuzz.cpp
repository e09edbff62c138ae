// The opponent's finger samples from a ping reply: a list that reads is
// written back as a list that reads again, its finite samples unchanged.
#include <cmath>

#include "fuzz_support.h"
#include "gameplay/player_position_msg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  auto list = PlayerPositionMsg::ListFromJsonText(fuzz::AsText(data, size));
  if (!list) return 0;
  const std::string written = PlayerPositionMsg::ListToJsonText(*list);
  auto again = PlayerPositionMsg::ListFromJsonText(written);
  if (!again || again->size() != list->size()) fuzz::Broken("a list written back does not read again", written);
  for (size_t i = 0; i < list->size(); ++i) {
    const PlayerPositionMsg& a = (*list)[i];
    const PlayerPositionMsg& b = (*again)[i];
    // A member past the float range is infinite; the renderer drops such samples.
    if (!std::isfinite(a.s) || !std::isfinite(a.t) || !std::isfinite(a.x) || !std::isfinite(a.y)) continue;
    if (a.s != b.s || a.t != b.t || a.x != b.x || a.y != b.y) fuzz::Broken("a sample changed on the way", written);
  }
  return 0;
}
