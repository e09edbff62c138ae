// The backend client's reply normaliser: any body gives one text that the
// callers can read as JSON.
#include "core/net/kesk_api_handler.h"
#include "engine/base/json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::UseOwnDataFolder();
  const std::string body(fuzz::AsText(data, size));
  const std::string answer = KeskApiHandler::NormalisePostReply(body);
  // Only an error reply is handed on as it came; everything else the
  // normaliser made itself, and an error object it made must be JSON.
  if (answer.rfind(R"({"error":"Could not read the reply)", 0) == 0 && !eng::json::Parse(answer)) {
    fuzz::Broken("the normaliser's own error object is not JSON", answer);
  }
  return 0;
}
