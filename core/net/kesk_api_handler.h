// The game's one client of its backend: sends a named request, adds the
// device fields and the saved sign-in, and turns every outcome into one text
// for the caller.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/net/api_request.h"
#include "engine/net/http_request.h"
#include "engine/base/json.h"
#include "engine/scene/routine.h"

// Receives the normalised reply text of one request.
using ApiResponseCallback = std::function<void(const std::string&)>;

// All members are static. Main thread only; replies come back on the main
// thread in a later frame, in whatever order the server answers.
class KeskApiHandler {
 public:
  KeskApiHandler() = delete;

  // Every request's path below the API base address.
  static const std::map<ApiRequest, std::string> sRequestPaths;

  // The API base address (ends in "/v1/").
  static std::string GetAPI_Url();

  // Starts RequestDataCoroutine on Main::Instance and returns at once. Without
  // a Main instance nothing is sent and the callback never runs.
  static void RequestData(ApiRequest request, eng::Json json, std::optional<eng::Json> placeholder,
                          ApiResponseCallback callback);

  // The request itself, for callers that start it on their own component and
  // wait for its end. `json` null is sent as "null"; the placeholder field is
  // sent only when given. The callback (may be empty) runs exactly once unless
  // the routine is stopped first:
  //   transport failure or HTTP error status -> {"error": <platform error text>}
  //   GET answered                           -> the reply unchanged
  //   POST reply with a non-empty "error"    -> the whole reply
  //   POST reply with a usable "result"      -> the text of "result"
  //   any other flat POST reply              -> "{}"
  //   a POST reply that is no flat object    -> {"error": <why it could not be read>}
  static eng::Routine RequestDataCoroutine(ApiRequest request, eng::Json json, std::optional<eng::Json> placeholder,
                                           ApiResponseCallback callback);

  // Logs "Are you trying to cheat?" and sends SSyncPlayer with `offset`
  // (seconds), through RequestData.
  static void SSyncAccount(double offset);

  // Appends the nine device fields to `form` and returns them as a JSON text.
  static std::string GetDevicecInfo(std::vector<eng::FormField>& form);

  // The text a POST reply body is handed on as (the table above, minus the
  // transport cases).
  static std::string NormalisePostReply(const std::string& body);
};
