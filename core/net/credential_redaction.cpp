// Masks credentials in texts before they reach the log.
#include "core/net/credential_redaction.h"

#include <algorithm>

#include "core/data/pref_keys.h"
#include "engine/saved_settings.h"

namespace {

constexpr std::string_view kCredentialKeys[] = {"token", "auth_token", "verification_code", "Authorization"};
// Shorter saved values would mask ordinary digits all over a line.
constexpr size_t kShortestMaskedValue = 4;

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EndsBareValue(char c) {
  return c == ' ' || c == ',' || c == '}' || c == ']' || c == '\n' || c == '\r' || c == '\t';
}

// Length of the credential key that starts at `at` as a whole word, or 0.
size_t CredentialKeyAt(std::string_view text, size_t at) {
  if (at > 0 && IsWordChar(text[at - 1])) return 0;
  for (std::string_view key : kCredentialKeys) {
    if (text.compare(at, key.size(), key) != 0) continue;
    const size_t end = at + key.size();
    if (end < text.size() && IsWordChar(text[end])) return 0;
    return key.size();
  }
  return 0;
}

// Whether a quote behind `run` backslashes closes a value that was opened by
// a quote behind `openRun` backslashes. Each level of escaping doubles the
// backslashes and adds one, so `\"` closes `\"`, and inside it `\\\"` is an
// escaped quote while `\\\\\"` is an escaped backslash and then the close.
bool ClosesValue(size_t run, size_t openRun) {
  if (run == openRun) return true;
  return run > openRun && (run - openRun) % (2 * (openRun + 1)) == 0;
}

// The end of a quoted value whose text starts at `from`: the index where the
// closing quote's own backslashes begin, or the end of the line when the
// value is never closed.
size_t QuotedValueEnd(std::string_view text, size_t from, size_t openRun) {
  size_t run = 0;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') return i;
    if (c == '"' && ClosesValue(run, openRun)) return i - openRun;
    run = c == '\\' ? run + 1 : 0;
  }
  return text.size();
}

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

std::string RedactLoosePairs(std::string_view text) {
  std::string out;
  size_t copied = 0;
  size_t i = 0;
  while (i < text.size()) {
    const size_t keyLength = CredentialKeyAt(text, i);
    if (keyLength == 0) {
      ++i;
      continue;
    }
    size_t j = i + keyLength;
    // A closing quote after the key, escaped or not.
    size_t k = j;
    while (k < text.size() && text[k] == '\\') ++k;
    if (k < text.size() && text[k] == '"') j = k + 1;
    while (j < text.size() && IsBlank(text[j])) ++j;
    if (j >= text.size() || (text[j] != ':' && text[j] != '=')) {
      i += keyLength;
      continue;
    }
    ++j;
    while (j < text.size() && IsBlank(text[j])) ++j;
    size_t openRun = 0;
    k = j;
    while (k < text.size() && text[k] == '\\') ++k;
    size_t valueStart = j;
    size_t valueEnd = j;
    if (k < text.size() && text[k] == '"') {
      openRun = k - j;
      valueStart = k + 1;
      valueEnd = QuotedValueEnd(text, valueStart, openRun);
    } else {
      while (valueEnd < text.size() && !EndsBareValue(text[valueEnd])) ++valueEnd;
    }
    if (valueEnd == valueStart) {
      i = std::max(valueEnd, i + keyLength);
      continue;
    }
    out.append(text.substr(copied, valueStart - copied));
    out += kRedactedValue;
    copied = valueEnd;
    i = valueEnd;
  }
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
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
