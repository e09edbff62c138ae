// Newer texts from the translation service: the language list with each
// language's update stamp, then the terms of every language that changed.
#include <memory>
#include <optional>

#include "core/app/main.h"
#include "core/text/localization_manager.h"
#include "engine/base/client_config.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/net/web.h"

namespace {

// Refreshes the held translations over HTTP in two stages, both run as coroutines on the Main
// instance. CheckForNewestLocalizedTerms starts GetLangauges, which reads the language list,
// compares each update stamp with the one in sLocalizationData and awaits DownloadLanguageTerms
// for the languages that differ. When at least one differed, the data is saved and the shown texts
// are updated once at the end. ApplyServiceSettings has to supply token, project and address
// beforehand, since an empty token ends the check at once.
constexpr const char* kTag = "[LocalizationManager] ";
constexpr const char* kNoToken = "No POEditorAPIToken set, will use local value";
constexpr const char* kLanguagesPath = "v2/languages/list";
constexpr const char* kTermsPath = "v2/terms/list";

// The list under the reply's "result" block, or nullopt with the reason.
std::optional<eng::Json> ResultList(const std::string& body, const char* member, std::string* why) {
  // The reader fills in the reason when the parse fails, and the checks below do so for a wrong
  // shape, so the caller has one to log either way.
  const std::optional<eng::Json> reply = eng::json::TryParseObject(body, why);
  if (!reply) return std::nullopt;
  const auto result = reply->find("result");
  if (result == reply->end() || !result->is_object()) {
    *why = "no \"result\" object";
    return std::nullopt;
  }
  const auto list = result->find(member);
  if (list == result->end() || !list->is_array()) {
    *why = std::string("no \"") + member + "\" list";
    return std::nullopt;
  }
  // Returned as a copy, because the parsed reply that list points into ends with this function.
  return *list;
}

// A member that must be a text (null counts as empty).
std::optional<std::string> TextMember(const eng::Json& object, const char* member) {
  // Three outcomes: a missing or null member gives "", a text gives itself, and another type, such
  // as the number 7, gives nullopt. Callers that need a value must therefore check for the empty
  // text as well.
  const auto value = object.find(member);
  if (value == object.end() || value->is_null()) return std::string();
  if (!value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace

void LocalizationManager::ApplyServiceSettings() {
  POEditorAPIToken = eng::ClientConfig::TranslationApiToken();
  sProjectId = eng::ClientConfig::TranslationProjectId();
  sServiceApiUrl = eng::ClientConfig::TranslationApiUrl();
}

void LocalizationManager::CheckForNewestLocalizedTerms(bool /*unused*/) {
  eng::Log::Info("Checking for newest localized terms");
  // Without a token the check would end at its first step; no host is needed for that.
  if (POEditorAPIToken.empty()) {
    eng::Log::Info(kNoToken);
    return;
  }
  Main* host = Main::Instance.get();
  if (host == nullptr || !host->isActiveAndEnabled()) {
    eng::Log::Warning(std::string(kTag) + "No Main to download terms on; the packaged terms stay in use");
    return;
  }
  host->StartRoutine(GetLangauges());
}

// The base address may end in a slash or not; both forms give the same URL. An empty languageCode
// leaves the "language" field out, as the language list request needs.
eng::HttpRequest LocalizationManager::MakeServiceRequest(const std::string& path, const std::string& languageCode) {
  std::string url = sServiceApiUrl;
  if (!url.empty() && url.back() != '/') url += '/';
  std::vector<eng::FormField> fields{{"api_token", POEditorAPIToken}, {"id", sProjectId}};
  if (!languageCode.empty()) fields.push_back({"language", languageCode});
  return eng::HttpRequest::PostMultipart(url + path, std::move(fields), {});
}

// The empty check is needed for the loop as well: an empty search text is found at every position,
// so the replacing would not end.
std::string LocalizationManager::WithoutToken(std::string text) {
  if (POEditorAPIToken.empty()) return text;
  for (size_t at = text.find(POEditorAPIToken); at != std::string::npos; at = text.find(POEditorAPIToken, at)) {
    text.replace(at, POEditorAPIToken.size(), "***");
  }
  return text;
}

eng::Routine LocalizationManager::GetLangauges() {
  if (POEditorAPIToken.empty()) {
    eng::Log::Info(kNoToken);
    co_return;
  }
  std::shared_ptr<eng::HttpOperation> op = co_await eng::Web::Send(MakeServiceRequest(kLanguagesPath, ""));
  const eng::HttpResponse& response = op->response();
  if (!response.ok()) {
    eng::Log::Error("Failed Finding Languages: " + WithoutToken(response.error));
    co_return;
  }
  eng::Log::Info("Success Finding Languages: " + WithoutToken(response.text()));
  std::string why;
  const std::optional<eng::Json> languages = ResultList(response.text(), "languages", &why);
  if (!languages) {
    eng::Log::Error(std::string(kTag) + "Could not read the language list: " + why);
    co_return;
  }

  // The codes and stamps are read first, so a bad entry changes nothing.
  std::vector<std::pair<std::string, std::string>> listed;
  for (const eng::Json& language : *languages) {
    const std::optional<std::string> code = language.is_object() ? TextMember(language, "code") : std::nullopt;
    const std::optional<std::string> stamp = language.is_object() ? TextMember(language, "updated") : std::nullopt;
    // One bad entry rejects the whole list. An empty or missing stamp is accepted, though, and
    // reaches the comparison below as "".
    if (!code || code->empty() || !stamp) {
      eng::Log::Error(std::string(kTag) + "Could not read the language list: a language without a code or stamp");
      co_return;
    }
    listed.emplace_back(*code, *stamp);
  }

  bool updated = false;
  for (const auto& [code, stamp] : listed) {
    // Looked up anew each time: a download may add entries in between.
    LanguageTerms& held = sLocalizationData.GetOrAdd(code);
    // Stamps are compared for equality, not order, so an older stamp also leads to a download.
    // Held "A" and listed "A" is skipped; held "A" and listed "B" is fetched; two empty stamps are
    // fetched too, as an empty one says nothing about the version.
    if (!held.LastUpdated.empty() && held.LastUpdated == stamp) {
      eng::Log::Info("Did not request terms for language: " + code + ", as it is up to date");
      continue;
    }
    updated = true;
    // Set before the download, whatever its outcome, so a failing language
    // is not asked for again during this run.
    held.LastUpdated = stamp;
    AddNewLanguage(code);
    eng::Log::Info("Request terms for language: " + code);
    // Awaited one language at a time, so all downloads have ended before the save below. A failed
    // one reports nothing back, and the loop goes on to the next language.
    co_await DownloadLanguageTerms(code);
  }

  if (updated) {
    eng::Log::Info("Got new localized terms from web, will update values");
    SaveLocalizationFile();
    UpdateLocalizedTerms();
  }
}

// The code is taken by value so that the coroutine owns it across the wait for the server.
eng::Routine LocalizationManager::DownloadLanguageTerms(std::string languageCode) {
  if (POEditorAPIToken.empty()) {
    eng::Log::Info(kNoToken);
    co_return;
  }
  std::shared_ptr<eng::HttpOperation> op = co_await eng::Web::Send(MakeServiceRequest(kTermsPath, languageCode));
  const eng::HttpResponse& response = op->response();
  const std::string label = "Language[" + languageCode + "]: ";
  if (!response.ok()) {
    eng::Log::Error("Failed Getting Terms for " + label + WithoutToken(response.error));
    co_return;
  }
  eng::Log::Info("Success Getting Terms for " + label + WithoutToken(response.text()));
  std::string why;
  const std::optional<eng::Json> terms = ResultList(response.text(), "terms", &why);
  if (!terms) {
    eng::Log::Error(std::string(kTag) + "Could not read the terms for " + label + why);
    co_return;
  }
  for (const eng::Json& entry : *terms) {
    std::optional<std::string> term = entry.is_object() ? TextMember(entry, "term") : std::nullopt;
    std::optional<std::string> content;
    if (entry.is_object()) {
      const auto translation = entry.find("translation");
      // The expected entry is {"term":"x","translation":{"content":"y"}}. A missing or null
      // "content" gives an empty text, which is stored like any other; a missing "translation"
      // block leaves content unset and ends the download below.
      if (translation != entry.end() && translation->is_object()) content = TextMember(*translation, "content");
    }
    if (!term || term->empty() || !content) {
      // What was stored before the bad entry stays.
      eng::Log::Error(std::string(kTag) + "Could not read the terms for " + label + "a term without its text");
      co_return;
    }
    // Terms are stored one by one while the list is read, so a term the reply does not mention is
    // not touched here.
    UpdateTerm(*term, languageCode, *content);
    sLocalizationData.GetOrAdd(languageCode).SetTerm(*term, *content);
  }
}
