// Sending backend requests and normalising their replies.
#include "core/net/kesk_api_handler.h"

#include <memory>

#include "core/app/main.h"
#include "core/data/player_data_manager.h"
#include "core/net/credential_redaction.h"
#include "engine/base/client_config.h"
#include "engine/base/date_time.h"
#include "engine/platform/device_info.h"
#include "engine/base/log.h"
#include "engine/net/web.h"

namespace {

// Turns a named request into one HTTP call and its outcome into one reply text. RequestData starts
// RequestDataCoroutine on the Main instance; the coroutine looks up name and path, builds a plain
// GET for GetShowInfo or a form POST for the others, waits for the answer and hands it to the
// callback. POST replies pass through NormalisePostReply first, and failures are wrapped by
// ErrorReply. Masking applies to the logged copies of payloads and replies, not to what is sent.
// Nothing is kept between requests; the sign-in is fetched from PlayerDataManager for each one.
constexpr const char* kTag = "[KeskAPI-WebRequest] ";

// Built through the JSON writer so that quotes in the message are escaped and the caller can still
// parse the text: no "x" becomes {"error":"no \"x\""}.
std::string ErrorReply(const std::string& message) {
  eng::Json reply = eng::Json::object();
  reply["error"] = message;
  return eng::json::Dump(reply);
}

// Looking at the direct members is enough, since deeper nesting has to hang below one of them. {}
// and {"a":1} are flat, {"a":[1]} and a bare list are not. JSON carried inside a string value
// still counts as flat, which is how a wrapped "result" gets through.
bool IsFlatObject(const eng::Json& value) {
  if (!value.is_object()) return false;
  for (const auto& member : value) {
    if (member.is_object() || member.is_array()) return false;
  }
  return true;
}

// The sign-up form's personal details stay out of the log, like the
// details of a web sign-in.
bool IsPersonalKey(const std::string& key) { return key == "phone_number" || key == "email"; }

// Works on a copy, so the payload that goes out keeps its values. {"email":"a","offset":2} is
// logged with "***" for the email and 2 as it is. A payload that is no object, such as null, has
// no keys to compare and goes straight to the credential masking.
std::string LoggedPayload(const eng::Json& payload) {
  if (!payload.is_object()) return RedactJsonCredentials(payload);
  eng::Json shown = eng::Json::object();
  for (auto it = payload.begin(); it != payload.end(); ++it) {
    shown[it.key()] = IsPersonalKey(it.key()) ? eng::Json("***") : it.value();
  }
  return RedactJsonCredentials(shown);
}

}  // namespace

// These names go out in the "requestname" field, so the spelling must stay as it is, odd ones
// included. Without a default case, compilers can warn about an enumerator that is not handled; a
// number such as 11 drops out of the switch to the empty text.
std::string ApiRequestName(ApiRequest request) {
  switch (request) {
    case ApiRequest::LoginPlayer: return "LoginPlayer";
    case ApiRequest::RequestVerificationCode: return "RequestVerificationCode";
    case ApiRequest::SubmitVerificationCode: return "SubmitVerificationCode";
    case ApiRequest::GetShowInfo: return "GetShowInfo";
    case ApiRequest::GetPlayerInfo: return "GetPlayerInfo";
    case ApiRequest::PurchasedItem: return "PurchasedItem";
    case ApiRequest::BattleJoin: return "BattleJoin";
    case ApiRequest::BattlePing: return "BattlePing";
    case ApiRequest::BattleElimiated: return "BattleElimiated";
    case ApiRequest::BattleCollectedCookie: return "BattleCollectedCookie";
    case ApiRequest::BattleResults: return "BattleResults";
    case ApiRequest::MainEventPing: return "MainEventPing";
    case ApiRequest::MainEventElimiated: return "MainEventElimiated";
    case ApiRequest::MainEventResults: return "MainEventResults";
    case ApiRequest::PurchaseWithCookies: return "PurchaseWithCookies";
    case ApiRequest::SubmitPromoCode: return "SubmitPromoCode";
    case ApiRequest::DeleteAcount: return "DeleteAcount";
    case ApiRequest::MainEventPlayerDied: return "MainEventPlayerDied";
    case ApiRequest::SSyncPlayer: return "SSyncPlayer";
  }
  return "";
}

// Each path is appended directly to the base address, which ends in a slash, so none starts with
// one: ".../v1/" and "battle/join" give ".../v1/battle/join". A new enumerator needs an entry here
// as well as a name above, else its request is answered with "Unknown request" and not sent.
const std::map<ApiRequest, std::string> KeskApiHandler::sRequestPaths = {
    {ApiRequest::LoginPlayer, "player/create"},
    {ApiRequest::RequestVerificationCode, "player/code"},
    {ApiRequest::SubmitVerificationCode, "player/verify"},
    {ApiRequest::GetShowInfo, "status-v3"},
    {ApiRequest::GetPlayerInfo, "player"},
    {ApiRequest::PurchasedItem, "purchase/item"},
    {ApiRequest::BattleJoin, "battle/join"},
    {ApiRequest::BattlePing, "battle/ping"},
    {ApiRequest::BattleElimiated, "battle/eliminate"},
    {ApiRequest::BattleCollectedCookie, "battle/cookie"},
    {ApiRequest::BattleResults, "battle/result"},
    {ApiRequest::MainEventPing, "event/ping"},
    {ApiRequest::MainEventElimiated, "event/eliminated"},
    {ApiRequest::MainEventResults, "event/results"},
    {ApiRequest::PurchaseWithCookies, "purchase/cookie"},
    {ApiRequest::SubmitPromoCode, "player/promo"},
    {ApiRequest::DeleteAcount, "player/delete"},
    {ApiRequest::MainEventPlayerDied, "event/died"},
    {ApiRequest::SSyncPlayer, "event/sync"},
};

std::string KeskApiHandler::GetAPI_Url() { return eng::ClientConfig::ApiBaseUrl(); }

void KeskApiHandler::RequestData(ApiRequest request, eng::Json json, std::optional<eng::Json> placeholder,
                                 ApiResponseCallback callback) {
  Main* host = Main::Instance.get();
  if (host == nullptr) return;
  // The arguments move into the coroutine's by-value parameters, which live in its frame and so
  // outlast this call while the server is awaited.
  host->StartRoutine(RequestDataCoroutine(request, std::move(json), std::move(placeholder), std::move(callback)));
}

std::string KeskApiHandler::GetDevicecInfo(std::vector<eng::FormField>& form) {
  // Every value is held as text, numbers included: a memory size of 4096 goes out as "4096".
  const std::pair<const char*, std::string> fields[] = {
      {"version", eng::DeviceInfo::AppVersion()},
      {"operatingSystem", eng::DeviceInfo::OperatingSystem()},
      {"deviceType", eng::DeviceInfo::DeviceType()},
      {"deviceModel", eng::DeviceInfo::DeviceModel()},
      {"deviceUniqueIdentifier", eng::DeviceInfo::DeviceUniqueIdentifier()},
      {"deviceName", eng::DeviceInfo::DeviceName()},
      {"processorType", eng::DeviceInfo::ProcessorType()},
      {"systemMemorySize", std::to_string(eng::DeviceInfo::SystemMemorySize())},
      {"easterEgg", eng::ClientConfig::EasterEgg()},
  };
  eng::Json info = eng::Json::object();
  for (const auto& [name, value] : fields) {
    form.push_back({name, value});
    info[name] = value;
  }
  return eng::json::Dump(info);
}

std::string KeskApiHandler::NormalisePostReply(const std::string& body) {
  std::string why;
  auto reply = eng::json::Parse(body, &why);
  // The parse succeeded in this case, so the reason for the message below has to be set here.
  if (reply && !IsFlatObject(*reply)) why = "the reply is not a flat JSON object";
  if (!reply || !IsFlatObject(*reply)) {
    // The reader's message quotes the input it stopped at, which may be the
    // start of a credential; it goes to the log and back to the caller.
    const std::string message = "Could not read the reply: " + RedactParseError(why);
    eng::Log::Error(std::string(kTag) + message);
    return ErrorReply(message);
  }
  // An error wins over a result in the same reply, and the whole body is returned so the caller
  // also gets the members beside it. An empty "error" counts as none, and "result" is tried next.
  if (reply->contains("error") && !eng::json::ToString(reply->at("error")).empty()) return body;
  if (reply->contains("result")) {
    const std::string result = eng::json::ToString(reply->at("result"));
    // A result made of just two quote marks counts as empty too and ends as "{}".
    // {"result":"{\"a\":1}"} gives {"a":1}; the inner text is not parsed or checked here.
    if (!result.empty() && result != "\"\"") return result;
  }
  return "{}";
}

eng::Routine KeskApiHandler::RequestDataCoroutine(ApiRequest request, eng::Json json,
                                                  std::optional<eng::Json> placeholder,
                                                  ApiResponseCallback callback) {
  const std::string name = ApiRequestName(request);
  auto path = sRequestPaths.find(request);
  if (path == sRequestPaths.end()) {
    eng::Log::Error(std::string(kTag) + "No path for request number " + std::to_string(static_cast<int>(request)));
    if (callback) callback(ErrorReply("Unknown request"));
    co_return;
  }
  const std::string url = GetAPI_Url() + path->second;
  const std::string auth = PlayerDataManager::GetAuthToken();

  eng::HttpRequest http;
  // GetShowInfo carries no form, so its json, placeholder and device fields are not sent.
  const bool isGet = request == ApiRequest::GetShowInfo;
  if (isGet) {
    eng::Log::Info(std::string(kTag) + "Get request " + name + " from Api");
    http = eng::HttpRequest::Get(url);
  } else {
    std::vector<eng::FormField> form;
    const std::string payload = eng::json::Dump(json);
    form.push_back({"requestname", name});
    form.push_back({"json", payload});
    if (placeholder) form.push_back({"placeholder", eng::json::Dump(*placeholder)});
    GetDevicecInfo(form);
    eng::Log::Info(std::string(kTag) + "Post request " + name + " from Api with json: " + LoggedPayload(json));
    http = eng::HttpRequest::PostForm(url, std::move(form));
  }
  // The header goes out exactly as saved; a value the HTTP client refuses
  // (a line break in it) fails the request below without being sent.
  if (!auth.empty()) http.AddHeader("Authorization", auth);

  // op stays in the coroutine's frame to the end and keeps alive the operation that response
  // refers into.
  std::shared_ptr<eng::HttpOperation> op = co_await eng::Web::Send(http);
  const eng::HttpResponse& response = op->response();
  std::string answer;
  if (!response.ok()) {
    eng::Log::Error(std::string(kTag) + "request failed with result: " + response.error);
    answer = ErrorReply(response.error);
  } else if (isGet) {
    eng::Log::Info(std::string(kTag) + "Returned api web get request: " + RedactCredentials(response.text()));
    answer = response.text();
  } else {
    eng::Log::Info(std::string(kTag) + "Returned api web post request: " + RedactCredentials(response.text()));
    answer = NormalisePostReply(response.text());
  }
  if (callback) callback(answer);
}

void KeskApiHandler::SSyncAccount(double offset) {
  eng::Log::Error("Are you trying to cheat?");
  eng::Json payload = eng::Json::object();
  payload["token"] = PlayerDataManager::GetPlayerToken();
  payload["offset"] = offset;
  payload["serverTime"] = PlayerDataManager::GetServerUpdatedTime();
  payload["time"] = eng::DateTime::UtcNow().ToGeneralString();
  // No callback is given, which the coroutine allows for, so the reply is just logged; nullopt
  // leaves the placeholder field out of the form.
  RequestData(ApiRequest::SSyncPlayer, std::move(payload), std::nullopt, nullptr);
}
