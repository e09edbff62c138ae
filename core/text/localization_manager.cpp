// The localization store: packaged and cached terms, lookups and the language.
#include "core/text/localization_manager.h"

#include "core/data/player_data_manager.h"

#include "engine/platform/device_info.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/base/saved_settings.h"

namespace {

// Fills two static stores from packaged resources or a cached JSON text: sTerms, keyed by term and
// then language, answers lookups, while sLocalizationData groups texts by language next to their
// stamps. ImportLocalization settles the language, loads the terms and then raises OnLocalize, so
// subscribers read finished texts. Every getLocalization overload goes through FindText and
// substitutes in a copy, which leaves the stored text intact for the next call.
constexpr std::string_view kFallbackLanguage = "en";
constexpr std::string_view kResourceFolder = "Localization/";
// What the saved-settings store holds when no language was ever chosen.
constexpr int kEnglishIndex = 0;
constexpr int kSpanishIndex = 1;

// Replaces every occurrence of `from` in `text`, scanning on after each
// inserted `to`, so an inserted text is never replaced again by this call.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty pattern matches at every position, so without this exit the loop below would never
  // end.
  if (from.empty()) return;
  size_t at = text.find(from);
  while (at != std::string::npos) {
    text.replace(at, from.size(), to);
    // Resumes behind the inserted text: replacing "{0}" by "a{0}" in "{0}{0}" gives "a{0}{0}",
    // continues at 4 and ends as "a{0}a{0}". Searching from `at` again would find the inserted
    // "{0}" forever.
    at = text.find(from, at + to.size());
  }
}

// The text of a scalar inside a group: numbers and flags as their text.
std::string GroupMemberText(const eng::Json& value) {
  // Null becomes an empty text, which FindText treats as missing in the current language, so such
  // a term shows its English text.
  if (value.is_null()) return {};
  if (value.is_string()) return value.get<std::string>();
  return eng::json::ToString(value);
}

bool IsTermValue(const eng::Json& value) { return value.is_string() || value.is_null(); }

// Returns false in every case, so a loader can store its reason and leave in one statement.
// Callers may pass no `error`, as LoadDefaultTerms does by default.
bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

}  // namespace

// Linear search; the result points into the vector, so adding a language may invalidate it.
LanguageTerms* LocalizationData::Find(std::string_view code) {
  for (auto& [c, terms] : Languages) {
    if (c == code) return &terms;
  }
  return nullptr;
}

LanguageTerms& LocalizationData::GetOrAdd(const std::string& code) {
  if (LanguageTerms* found = Find(code)) return *found;
  // Appending can move the vector's entries, so references from earlier calls must not be used
  // after a new code is added.
  Languages.emplace_back(code, LanguageTerms{});
  return Languages.back().second;
}

const std::string* LocalizationManager::FindText(std::string_view term) {
  const auto entry = sTerms.find(term);
  if (entry == sTerms.end()) return nullptr;
  const TermTexts& texts = entry->second;
  // An out-of-range language index yields the tag "index out of range", which is looked up like a
  // code; when no text is stored under it, the lookup moves on to English.
  const auto current = texts.find(GetCurrentLangauge());
  if (current != texts.end() && !current->second.empty()) return &current->second;
  // An English text that is itself empty is still the answer.
  const auto english = texts.find(kFallbackLanguage);
  return english != texts.end() ? &english->second : nullptr;
}

std::string LocalizationManager::getLocalization(std::string_view term) { return getLocalization(term, {}); }

std::string LocalizationManager::getLocalization(std::string_view term, std::initializer_list<LocalizationArg> args) {
  const std::string* found = FindText(term);
  if (!found) {
    eng::Log::Warning("There is no localization term for: " + std::string(term));
    return std::string(term);
  }
  // Substitution works on a copy, because `found` points into sTerms and writing through it would
  // change the term for later lookups.
  std::string text = *found;
  int index = 0;
  for (const LocalizationArg& arg : args) {
    // Each pass scans the result of the one before: "{0}-{1}" with the arguments "{1}" and "x"
    // becomes "{1}-{1}" and then "x-x". Placeholders beyond the last argument stay in the text.
    ReplaceAll(text, "{" + std::to_string(index) + "}", arg.text().value_or(std::string_view{}));
    ++index;
  }
  return text;
}

std::string LocalizationManager::getLocalization(std::string_view term, std::string_view oldText,
                                                 std::string_view newText) {
  const std::string* found = FindText(term);
  if (!found) return std::string(term);
  std::string text = *found;
  ReplaceAll(text, oldText, newText);
  return text;
}

std::string LocalizationManager::getLocalization(std::string_view term, const TermReplacements& replacements) {
  const std::string* found = FindText(term);
  if (!found) return std::string(term);
  std::string text = *found;
  for (const auto& [from, to] : replacements.pairs()) ReplaceAll(text, from, to);
  return text;
}

std::string LocalizationManager::getLocalizationNoWarning(std::string_view term) {
  const std::string* found = FindText(term);
  return found ? *found : std::string(term);
}

std::string LocalizationManager::GetCurrentLangauge() { return GetCurrentLangaugeTag(sCurrentLanguage); }

int LocalizationManager::GetCurrentLangaugeIndex() { return sCurrentLanguage; }

std::string LocalizationManager::GetCurrentLangaugeTag(int index) {
  if (index < 0 || index >= static_cast<int>(Langauges.size())) return "index out of range";
  return Langauges[static_cast<size_t>(index)];
}

void LocalizationManager::SetCurrentLanguage(int index) {
  if (index < 0 || index >= static_cast<int>(Langauges.size())) {
    eng::Log::Error("New Language Id is out of range of supported languages");
    return;
  }
  // The index is set before the event because labels look up their text during Raise and need the
  // new language by then. Choosing the current language again still saves and raises.
  sCurrentLanguage = index;
  SetSavedLanguage(index);
  OnLocalize.Raise();
}

void LocalizationManager::UpdateLocalizedTerms() {
  if (OnLocalize.count() > 0) OnLocalize.Raise();
}

void LocalizationManager::UpdateTerm(const std::string& term, const std::string& languageCode,
                                     const std::string& text) {
  // Writes only the lookup store; the loaders fill sLocalizationData separately, so a direct call
  // here does not show in GetLocalizationData.
  sTerms[term][languageCode] = text;
}

void LocalizationManager::AddNewLanguage(const std::string& languageCode) {
  for (const std::string& code : Langauges) {
    if (code == languageCode) return;
  }
  eng::Log::Info("Added the new language: " + languageCode);
  // Appending keeps existing indexes valid, which matters because the index, not the code, is what
  // gets saved.
  Langauges.push_back(languageCode);
}

std::optional<std::string> LocalizationManager::LoadResourceTextfile(const std::string& path) {
  return eng::Resources::LoadText(path);
}

void LocalizationManager::ImportLocalization() {
  int saved = GetSavedLanguage();
  if (saved < 0 || saved >= static_cast<int>(Langauges.size())) {
    // A language list that shrank between builds must not leave us pointing past it.
    eng::Log::Warning("[LocalizationManager] Saved language " + std::to_string(saved) +
                      " is not a supported language, using the system language");
    saved = eng::DeviceInfo::SystemLanguage() == eng::DeviceLanguage::Spanish ? kSpanishIndex : kEnglishIndex;
  }
  // Assigned directly: SetCurrentLanguage would save the index and raise OnLocalize before any
  // terms are loaded.
  sCurrentLanguage = saved;

  std::string error;
  bool loaded = false;
  const std::string cached = eng::SavedSettings::GetString(sCacheKey);
  if (cached.empty()) {
    loaded = LoadDefaultTerms(&error);
  } else if (LoadDownloadedTerms(cached, &error)) {
    loaded = true;
  } else {
    // An unreadable cache must not leave the game without texts.
    eng::Log::Error("failed to parse localization");
    eng::Log::Error("[LocalizationManager] Cached \"" + sCacheKey + "\" is unreadable (" + error +
                    "), loading the packaged terms");
    // Starts by clearing both stores, so nothing from before the failed cache read mixes with the
    // packaged terms. It also overwrites `error` if it fails in turn.
    loaded = LoadDefaultTerms(&error);
  }

  if (loaded) {
    OnLocalize.Raise();
  } else {
    eng::Log::Error("failed to parse localization");
    eng::Log::Error("[LocalizationManager] " + error);
  }
  // Runs after a failed load as well.
  CheckForNewestLocalizedTerms(false);
}

bool LocalizationManager::LoadDefaultTerms(std::string* error) {
  eng::Log::Info("Load default localized Terms");
  // Both stores are emptied together so that they keep describing the same terms. Langauges is
  // left alone, so language indexes keep their meaning across a reload.
  sTerms.clear();
  sLocalizationData = LocalizationData{};

  for (const auto& [code, file] : sLanguageFiles) {
    // The reference stays good through this pass because GetOrAdd is not called again until the
    // next file.
    LanguageTerms& languageTerms = sLocalizationData.GetOrAdd(code);
    languageTerms.LastUpdated.clear();

    const std::string path = std::string(kResourceFolder) + file;
    const std::optional<std::string> text = LoadResourceTextfile(path);
    if (!text) return Fail(error, "missing localization resource " + path);
    std::string parseError;
    const std::optional<eng::Json> root = eng::json::TryParseObject(*text, &parseError);
    if (!root) return Fail(error, "cannot read " + path + ": " + parseError);

    for (const auto& [name, value] : root->items()) {
      if (IsTermValue(value)) {
        const std::string termText = GroupMemberText(value);
        UpdateTerm(name, code, termText);
        languageTerms.SetTerm(name, termText);
        continue;
      }
      // A group is accepted only one level deep. {"Menu": {"Play": "Go"}} stores the term "Play"
      // and drops the name "Menu", so a term repeated in another group of the same language
      // overwrites the earlier text. One nested object or array rejects the whole group, while an
      // empty group passes and adds nothing. A bare number at the top level is rejected, yet
      // inside a group it is stored as text.
      bool flatGroup = value.is_object();
      if (flatGroup) {
        for (const auto& member : value) {
          if (member.is_object() || member.is_array()) flatGroup = false;
        }
      }
      if (!flatGroup) {
        eng::Log::Error("Could not parse localization for key: " + name);
        continue;
      }
      for (const auto& [term, member] : value.items()) {
        const std::string termText = GroupMemberText(member);
        UpdateTerm(term, code, termText);
        languageTerms.SetTerm(term, termText);
      }
    }
  }
  SaveLocalizationFile();
  return true;
}

// The cache's shape:
//   {"Languages": {"en": {"LastUpdated": "2024-01-02 03:04:05", "Terms": {"term": "text", ...}}, ...}}
// A missing "LastUpdated" or "Terms" counts as empty; a null text as "".
bool LocalizationManager::LoadDownloadedTerms(const std::string& cachedJson, std::string* error) {
  eng::Log::Info("Load downloaded localized Terms: " + cachedJson);
  std::string parseError;
  const std::optional<eng::Json> root = eng::json::TryParseObject(cachedJson, &parseError);
  if (!root) return Fail(error, parseError);
  const auto languages = root->find("Languages");
  if (languages == root->end() || !languages->is_object()) return Fail(error, "no \"Languages\" object");

  // Everything is read into a local record first, so a bad entry in the last language still leaves
  // both stores as they were.
  LocalizationData data;
  for (const auto& [code, entry] : languages->items()) {
    if (code.empty()) return Fail(error, "a language without a code");
    if (!entry.is_object()) return Fail(error, "language \"" + code + "\" is not an object");
    LanguageTerms& terms = data.GetOrAdd(code);
    if (const auto stamp = entry.find("LastUpdated"); stamp != entry.end()) {
      if (!IsTermValue(*stamp)) return Fail(error, "language \"" + code + "\" has a bad \"LastUpdated\"");
      terms.LastUpdated = GroupMemberText(*stamp);
    }
    if (const auto list = entry.find("Terms"); list != entry.end()) {
      if (!list->is_object()) return Fail(error, "language \"" + code + "\" has no \"Terms\" object");
      for (const auto& [term, text] : list->items()) {
        if (!IsTermValue(text)) return Fail(error, "term \"" + term + "\" of \"" + code + "\" is not a text");
        terms.SetTerm(term, GroupMemberText(text));
      }
    }
  }

  sLocalizationData = std::move(data);
  // Iterates the member, since `data` has been moved from. sTerms is not cleared, so terms the
  // cache lacks keep their earlier text, whereas sLocalizationData now holds just the cached
  // record.
  for (const auto& [code, terms] : sLocalizationData.Languages) {
    AddNewLanguage(code);
    for (const auto& [term, text] : terms.Terms) UpdateTerm(term, code, text);
  }
  return true;
}

void LocalizationManager::SaveLocalizationFile() { eng::Log::Info("Ignoring saving localization file for now"); }

void LocalizationManager::TestLinkedKeys() {
  const std::string first = getLocalization("My name is {0}, this is test number {1}", {"Tovalin", "1"});
  const std::string second = getLocalization("This is test number {1}, my name is {0}", {"Tovalin", "1"});
  eng::Log::Info(first);
  eng::Log::Info(second);
}

const LocalizationData& LocalizationManager::GetLocalizationData() { return sLocalizationData; }

// True once a term has an entry in some language, so a lookup may still return the term itself
// when neither the current language nor English has one.
bool LocalizationManager::HasTerm(std::string_view term) { return sTerms.find(term) != sTerms.end(); }

// Touches memory only: the saved language and the cached text stay in the settings, and a later
// ImportLocalization reads them again.
void LocalizationManager::ResetForTests() {
  OnLocalize.Clear();
  Langauges = {"en", "es"};
  POEditorAPIToken.clear();
  sProjectId.clear();
  sServiceApiUrl.clear();
  sCurrentLanguage = 0;
  sTerms.clear();
  sLocalizationData = LocalizationData{};
}

// The saved language belongs to the player-data store, which keeps every
// saved-settings key of the game.
int LocalizationManager::GetSavedLanguage() { return PlayerDataManager::GetSavedLanguage(); }

void LocalizationManager::SetSavedLanguage(int index) { PlayerDataManager::SetSavedLanguage(index); }
