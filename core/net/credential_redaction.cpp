// Masks credentials in texts before they reach the log.
#include "core/net/credential_redaction.h"

#include <algorithm>
#include <vector>

#include "core/data/pref_keys.h"
#include "engine/base/key_value_mask.h"
#include "engine/base/log.h"
#include "engine/base/saved_settings.h"

namespace {

constexpr std::string_view kCredentialKeys[] = {"token", "auth_token", "verification_code", "Authorization"};

const std::vector<std::string>& CredentialKeys() {
  static const std::vector<std::string> keys(std::begin(kCredentialKeys), std::end(kCredentialKeys));
  return keys;
}

// The log masks the values after these keys in every line, whatever logged it.
const bool kLogMasksCredentialKeys = [] {
  eng::Log::SetMaskedKeys(CredentialKeys());
  return true;
}();

// Shorter saved values would mask ordinary digits all over a line.
constexpr size_t kShortestMaskedValue = 4;

bool LooksLikeJsonContainer(std::string_view s) {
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
      // A key can itself be loose text ("token: x"), so it is scanned too.
      out[RedactLoosePairs(it.key())] = IsCredentialKey(it.key()) ? eng::Json(kRedactedValue) : Redact(it.value());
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
    return eng::Json(RedactLoosePairs(s));
  }
  return value;
}

void MaskSavedValues(std::string& text) {
  for (const char* key : {PrefKeys::PlayerToken, PrefKeys::AuthToken, PrefKeys::CachedVerCode}) {
    const std::string value = eng::SavedSettings::GetString(key);
    if (value.size() < kShortestMaskedValue) continue;
    size_t at = text.find(value);
    while (at != std::string::npos) {
      text.replace(at, value.size(), kRedactedValue);
      // The mask and what stands before it may spell the value again (a
      // value with "*" in it); every replacement shortens the text, so
      // looking again just before it ends.
      at = text.find(value, at >= value.size() ? at - value.size() : 0);
    }
  }
}

}  // namespace

bool IsCredentialKey(std::string_view key) {
  return std::find(std::begin(kCredentialKeys), std::end(kCredentialKeys), key) != std::end(kCredentialKeys);
}

std::string RedactLoosePairs(std::string_view text) { return eng::MaskKeyValues(text, CredentialKeys(), kRedactedValue); }

std::string RedactParseError(std::string_view why) {
  constexpr std::string_view kLastRead = "; last read: '";
  constexpr std::string_view kExpected = "'; expected ";
  std::string out(why);
  const size_t at = out.find(kLastRead);
  if (at != std::string::npos) {
    const size_t expected = out.rfind(kExpected);
    const size_t resume = expected != std::string::npos && expected > at ? expected + 1 : out.size();
    out.erase(at, resume - at);
  }
  return RedactLoosePairs(out);
}

std::string RedactCredentialsInText(std::string_view text) {
  std::string out = RedactLoosePairs(text);
  MaskSavedValues(out);
  return out;
}

std::string RedactJsonCredentials(const eng::Json& value) {
  std::string out = eng::json::Dump(Redact(value));
  MaskSavedValues(out);
  return out;
}

std::string RedactCredentials(std::string_view text) {
  std::string out;
  if (auto parsed = eng::json::Parse(text)) {
    out = eng::json::Dump(Redact(*parsed));
  } else {
    out = RedactLoosePairs(text);
  }
  MaskSavedValues(out);
  return out;
}
