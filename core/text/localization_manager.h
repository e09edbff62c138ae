// The one store of player-visible texts: every term in English and Spanish,
// the current language, lookups with "{0}" placeholders, and OnLocalize so
// labels redraw when the texts or the language change.
#pragma once

#include <concepts>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/event.h"
#include "engine/net/http_request.h"
#include "engine/scene/routine.h"

// The terms of one language as the translation service last sent them (or as
// packaged, with an empty stamp).
struct LanguageTerms {
  std::string LastUpdated;
  std::map<std::string, std::string, std::less<>> Terms;

  // Adds the term or overwrites its text.
  void SetTerm(const std::string& term, const std::string& text) { Terms[term] = text; }
};

// Every language's terms, in the order the languages were added.
struct LocalizationData {
  std::vector<std::pair<std::string, LanguageTerms>> Languages;

  // The entry of a language code, or nullptr.
  LanguageTerms* Find(std::string_view code);
  // The entry of a language code, added empty at the end when missing.
  LanguageTerms& GetOrAdd(const std::string& code);
};

// One argument of a lookup: a text, or none (nullptr / std::nullopt), which
// removes its placeholder. It only views the text, so it lives for the call.
class LocalizationArg {
 public:
  LocalizationArg(std::nullptr_t) {}   // NOLINT: arguments are written inline
  LocalizationArg(std::nullopt_t) {}   // NOLINT
  template <class T>
    requires std::convertible_to<const T&, std::string_view>
  LocalizationArg(const T& text) : mText(std::string_view(text)) {}  // NOLINT
  const std::optional<std::string_view>& text() const { return mText; }

 private:
  std::optional<std::string_view> mText;
};

// Old text to new text, replaced in this order: {{"{value}", "3"}}.
class TermReplacements {
 public:
  TermReplacements(std::initializer_list<std::pair<std::string, std::string>> pairs) : mPairs(pairs) {}
  explicit TermReplacements(std::vector<std::pair<std::string, std::string>> pairs) : mPairs(std::move(pairs)) {}
  const std::vector<std::pair<std::string, std::string>>& pairs() const { return mPairs; }

 private:
  std::vector<std::pair<std::string, std::string>> mPairs;
};

// Static store, once per process. Main thread only; OnLocalize subscribers
// run synchronously, in subscription order, inside the call that raises it.
// Lookups never fail: a term the store lacks comes back as it was given.
class LocalizationManager {
 public:
  LocalizationManager() = delete;

  // Raised after the texts or the language changed.
  static inline eng::Event<> OnLocalize;
  // The supported language codes; a code's index is its language id.
  static inline std::vector<std::string> Langauges{"en", "es"};
  // Access token of the translation service; empty, so the packaged terms
  // stay in use. A secret: it goes into requests and never into the log.
  static inline std::string POEditorAPIToken;

  // The term's text in the current language, falling back to English when
  // the current text is missing or empty, with "{0}", "{1}", ... replaced by
  // the arguments in index order (so an argument holding a later placeholder
  // is replaced in turn). A term the store lacks, or one with neither text,
  // is logged as a warning and returned unchanged, without substitution.
  static std::string getLocalization(std::string_view term);
  static std::string getLocalization(std::string_view term, std::initializer_list<LocalizationArg> args);
  // The term's text with every `oldText` replaced by `newText`; no warning.
  // Same language fallback as the main lookup; an unknown term comes back
  // unchanged. An empty `oldText` replaces nothing.
  static std::string getLocalization(std::string_view term, std::string_view oldText, std::string_view newText);
  // As above, for each pair in order.
  static std::string getLocalization(std::string_view term, const TermReplacements& replacements);
  // The term's text (same fallback), or the term itself; no warning.
  static std::string getLocalizationNoWarning(std::string_view term);

  static std::string GetCurrentLangauge();
  static int GetCurrentLangaugeIndex();
  // The code at `index`, or "index out of range".
  static std::string GetCurrentLangaugeTag(int index);
  // Switches language, saves the choice and raises OnLocalize; an index
  // outside Langauges is logged as an error and changes nothing.
  static void SetCurrentLanguage(int index);

  // Raises OnLocalize when anyone listens.
  static void UpdateLocalizedTerms();
  // Adds or overwrites the text of `term` in `languageCode`.
  static void UpdateTerm(const std::string& term, const std::string& languageCode, const std::string& text);
  // Appends a language code that is not yet supported (logged).
  static void AddNewLanguage(const std::string& languageCode);
  // The text of a packaged text resource, or nullopt when it is missing.
  static std::optional<std::string> LoadResourceTextfile(const std::string& path);

  // Start-up: the saved language (or the system's), then the cached terms or
  // else the packaged ones, then OnLocalize, then the check for newer terms.
  // A cache that cannot be read falls back to the packaged terms; when those
  // fail too, OnLocalize is not raised and what loaded stays.
  static void ImportLocalization();
  // Rebuilds the store from the packaged files ("en" first). A bad member is
  // logged and skipped; a missing or unreadable file stops the load (what
  // loaded before stays) and returns false with the reason in `error`.
  static bool LoadDefaultTerms(std::string* error = nullptr);
  // Adds the terms of a cached LocalizationData text (see the .cpp for its
  // shape) on top of the store. A text that is not such a record changes
  // nothing and returns false with the reason in `error`.
  static bool LoadDownloadedTerms(const std::string& cachedJson, std::string* error = nullptr);
  // The cache is never written; this only says so.
  static void SaveLocalizationFile();
  // Takes the translation service's token, project id and address from the
  // client configuration; start-up calls it before ImportLocalization.
  static void ApplyServiceSettings();
  // Looks for newer terms at the translation service: starts GetLangauges on
  // the app's Main. Without a token it only logs that the packaged terms stay.
  static void CheckForNewestLocalizedTerms(bool unused = false);
  // The language check: asks the service for its languages and downloads,
  // one after another, every language whose stamp differs from the one held;
  // raises OnLocalize once at the end when any was downloaded. A failed or
  // unreadable list changes nothing.
  static eng::Routine GetLangauges();
  // Downloads the terms of one language into the store. A failed request
  // leaves the language as it was; an unreadable reply keeps the terms
  // stored before the bad entry.
  static eng::Routine DownloadLanguageTerms(std::string languageCode);
  // Development aid: logs two lookups of placeholder texts.
  static void TestLinkedKeys();

  // Read-only views for the widgets and tests.
  static const LocalizationData& GetLocalizationData();
  static bool HasTerm(std::string_view term);

  // Back to the state before start-up: no terms, "en" and "es", English,
  // no subscribers.
  static void ResetForTests();

 private:
  using TermTexts = std::map<std::string, std::string, std::less<>>;

  // The text of a term in the current language or English, or nullptr.
  static const std::string* FindText(std::string_view term);
  // The saved language index, or the system language when none is saved.
  static int GetSavedLanguage();
  static void SetSavedLanguage(int index);
  // A multipart POST to the translation service at `path` with the token,
  // the project id and, when not empty, the language code.
  static eng::HttpRequest MakeServiceRequest(const std::string& path, const std::string& languageCode);
  // `text` with the token blanked out, for the log.
  static std::string WithoutToken(std::string text);

  static inline const std::vector<std::pair<std::string, std::string>> sLanguageFiles{
      {"en", "Tovalin_2_English"}, {"es", "Tovalin_2_Spanish"}};
  static inline int sCurrentLanguage = 0;
  static inline std::map<std::string, TermTexts, std::less<>> sTerms;
  static inline LocalizationData sLocalizationData;
  static inline const std::string sCacheKey = "LocalizationData";
  // The project at the translation service, and the service's API base
  // address (the request paths are relative to it).
  static inline std::string sProjectId;
  static inline std::string sServiceApiUrl;
};
