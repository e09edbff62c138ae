// Masks credentials in texts before they reach the log.
#include "core/net/credential_redaction.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/data/pref_keys.h"
#include "engine/base/saved_settings.h"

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

// Finds where values end. Keys are met left to right, so their values start
// further and further on; each search remembers its last answer, which stays
// right for any later start up to it. That keeps the scan linear even when
// values hold more keys ("token=token=token=...").
class ValueEnds {
 public:
  explicit ValueEnds(std::string_view text) : mText(text) {}

  // The end of a bare value starting at `from`.
  size_t Bare(size_t from) {
    if (from > mBareEnd || !mBareKnown) {
      mBareEnd = from;
      while (mBareEnd < mText.size() && !EndsBareValue(mText[mBareEnd])) ++mBareEnd;
      mBareKnown = true;
    }
    return mBareEnd;
  }

  // The end of a quoted value whose text starts at `from` (just after its
  // opening quote, behind `openRun` backslashes): the index where the
  // closing quote's own backslashes begin, or the end of the line when the
  // value is never closed.
  size_t Quoted(size_t from, size_t openRun) {
    Memo& memo = mQuoted[openRun];
    if (memo.known && from <= memo.at) return memo.end;
    size_t run = 0;
    size_t i = from;
    for (; i < mText.size(); ++i) {
      const char c = mText[i];
      if (c == '\n') break;
      // The opening quote sits just before `from`, so a run of backslashes
      // counted from there is the whole run.
      if (c == '"' && ClosesValue(run, openRun)) break;
      run = c == '\\' ? run + 1 : 0;
    }
    memo.known = true;
    memo.at = i;
    memo.end = i < mText.size() && mText[i] == '"' ? i - openRun : i;
    return memo.end;
  }

 private:
  struct Memo {
    bool known = false;
    size_t at = 0;   // where the search stopped: a closing quote, a line end or the end
    size_t end = 0;  // the value's end it gave
  };
  std::string_view mText;
  bool mBareKnown = false;
  size_t mBareEnd = 0;
  std::map<size_t, Memo> mQuoted;
};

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
  // Masked ranges, merged as they are found. A value may itself hold a key
  // whose value runs further ("token= "token": "x""), so the scan goes on
  // inside every value instead of jumping past it.
  std::vector<std::pair<size_t, size_t>> masked;
  ValueEnds ends(text);
  size_t i = 0;
  while (i < text.size()) {
    const size_t keyLength = CredentialKeyAt(text, i);
    if (keyLength == 0) {
      ++i;
      continue;
    }
    size_t j = i + keyLength;
    i = j;
    // A closing quote after the key, escaped or not.
    size_t k = j;
    while (k < text.size() && text[k] == '\\') ++k;
    if (k < text.size() && text[k] == '"') j = k + 1;
    while (j < text.size() && IsBlank(text[j])) ++j;
    if (j >= text.size() || (text[j] != ':' && text[j] != '=')) continue;
    ++j;
    while (j < text.size() && IsBlank(text[j])) ++j;
    k = j;
    while (k < text.size() && text[k] == '\\') ++k;
    size_t valueStart = j;
    size_t valueEnd = j;
    if (k < text.size() && text[k] == '"') {
      valueStart = k + 1;
      valueEnd = ends.Quoted(valueStart, k - j);
    } else {
      valueEnd = ends.Bare(valueStart);
    }
    if (valueEnd <= valueStart) continue;
    if (!masked.empty() && valueStart <= masked.back().second) {
      masked.back().second = std::max(masked.back().second, valueEnd);
    } else {
      masked.emplace_back(valueStart, valueEnd);
    }
  }
  if (masked.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  for (const auto& [from, to] : masked) {
    out.append(text.substr(copied, from - copied));
    out += kRedactedValue;
    copied = to;
  }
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
