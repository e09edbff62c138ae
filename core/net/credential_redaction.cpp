// Masks credentials in texts before they reach the log.
#include "core/net/credential_redaction.h"

#include <regex>

#include "core/data/pref_keys.h"
#include "engine/base/json.h"
#include "engine/base/saved_settings.h"

namespace {

constexpr const char* kCredentialKeys[] = {"token", "auth_token", "verification_code", "Authorization"};
// Shorter saved values would mask ordinary digits all over a line.
constexpr size_t kShortestMaskedValue = 4;

bool LooksLikeJsonContainer(const std::string& s) {
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    return c == '{' || c == '[';
  }
  return false;
}

eng::Json Redact(const eng::Json& value) {
  if (value.is_object()) {
    eng::Json out = eng::Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      out[it.key()] = IsCredentialKey(it.key()) ? eng::Json(kRedactedValue) : Redact(it.value());
    }
    return out;
  }
  if (value.is_array()) {
    eng::Json out = eng::Json::array();
    for (const auto& v : value) out.push_back(Redact(v));
    return out;
  }
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (LooksLikeJsonContainer(s)) {
      if (auto inner = eng::json::Parse(s)) return eng::Json(eng::json::Dump(Redact(*inner)));
    }
  }
  return value;
}

// For texts that are not JSON: "key": "value" pairs, also in their escaped
// form inside a JSON string, and unquoted values up to a separator.
std::string RedactLoosePairs(const std::string& text) {
  static const std::regex kQuoted(
      R"re(((\\?")(token|auth_token|verification_code|Authorization)\\?"\s*:\s*)\\?"(?:[^"\\]|\\[^"])*\\?")re");
  static const std::regex kBare(
      R"re(((\\?")(token|auth_token|verification_code|Authorization)\\?"\s*:\s*)(-?[0-9][^,}\]\s]*))re");
  std::string out = std::regex_replace(text, kQuoted, "$1\"***\"");
  return std::regex_replace(out, kBare, "$1\"***\"");
}

void MaskSavedValues(std::string& text) {
  for (const char* key : {PrefKeys::PlayerToken, PrefKeys::AuthToken, PrefKeys::CachedVerCode}) {
    const std::string value = eng::SavedSettings::GetString(key);
    if (value.size() < kShortestMaskedValue) continue;
    for (size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + 3)) {
      text.replace(at, value.size(), kRedactedValue);
    }
  }
}

}  // namespace

bool IsCredentialKey(std::string_view key) {
  for (const char* k : kCredentialKeys) {
    if (key == k) return true;
  }
  return false;
}

std::string RedactCredentials(std::string_view text) {
  std::string out;
  if (auto parsed = eng::json::Parse(text)) {
    out = eng::json::Dump(Redact(*parsed));
  } else {
    out = RedactLoosePairs(std::string(text));
  }
  MaskSavedValues(out);
  return out;
}
