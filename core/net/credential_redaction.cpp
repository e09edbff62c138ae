// Masks credentials in texts before they reach the log.
#include "core/net/credential_redaction.h"

#include <algorithm>
#include <cstdint>
#include <optional>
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

// Whether a key's name occurs in `text` at all; most texts hold none, and
// they need no closer look.
bool MayHoldCredential(std::string_view text) {
  return text.find("token") != std::string_view::npos || text.find("verification_code") != std::string_view::npos ||
         text.find("Authorization") != std::string_view::npos;
}

void AppendJsonString(std::string_view text, std::string& out) { eng::json::AppendQuoted(out, text); }

// Writes `value` as compact JSON with the credentials masked, straight into
// `out`: no copy of the value is built.
void RedactInto(const eng::Json& value, std::string& out) {
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ',';
      first = false;
      // A key can itself be loose text ("token: x"), so it is scanned too.
      if (MayHoldCredential(it.key())) {
        AppendJsonString(RedactLoosePairs(it.key()), out);
      } else {
        AppendJsonString(it.key(), out);
      }
      out += ':';
      if (IsCredentialKey(it.key())) {
        out += '"';
        out += kRedactedValue;
        out += '"';
      } else {
        RedactInto(it.value(), out);
      }
    }
    out += '}';
    return;
  }
  if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& v : value) {
      if (!first) out += ',';
      first = false;
      RedactInto(v, out);
    }
    out += ']';
    return;
  }
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (LooksLikeJsonContainer(s)) {
      if (auto inner = eng::json::Parse(s)) {
        std::string redacted;
        RedactInto(*inner, redacted);
        AppendJsonString(redacted, out);
        return;
      }
    }
    if (MayHoldCredential(s)) {
      AppendJsonString(RedactLoosePairs(s), out);
    } else {
      AppendJsonString(s, out);
    }
    return;
  }
  // The common scalars directly; the writer's number formatting for the rest.
  if (value.is_boolean()) {
    out += value.get<bool>() ? "true" : "false";
  } else if (value.is_null()) {
    out += "null";
  } else if (value.is_number_unsigned()) {
    out += std::to_string(value.get<uint64_t>());
  } else if (value.is_number_integer()) {
    out += std::to_string(value.get<int64_t>());
  } else {
    out += eng::json::Dump(value);
  }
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

std::string RedactLoosePairs(std::string_view text) {
  if (!MayHoldCredential(text)) return std::string(text);
  return eng::MaskKeyValues(text, CredentialKeys(), kRedactedValue);
}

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
  std::string out = RedactJsonCredentialKeys(value);
  MaskSavedValues(out);
  return out;
}

std::string RedactJsonCredentialKeys(const eng::Json& value) {
  std::string out;
  RedactInto(value, out);
  return out;
}

std::string RedactCredentials(std::string_view text) {
  std::string out;
  // Only an object or a list can hold a key; any other text, JSON or not,
  // is scanned as it is (and trying to read it would cost a thrown error).
  std::optional<eng::Json> parsed;
  if (LooksLikeJsonContainer(text)) parsed = eng::json::Parse(text);
  if (parsed) {
    RedactInto(*parsed, out);
  } else {
    out = RedactLoosePairs(text);
  }
  MaskSavedValues(out);
  return out;
}
