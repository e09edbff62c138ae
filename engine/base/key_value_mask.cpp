// The scan that masks the values after given keys.
#include "engine/base/key_value_mask.h"

#include <algorithm>
#include <map>
#include <utility>

namespace eng {
namespace {

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EndsBareValue(char c) {
  return c == ' ' || c == ',' || c == '}' || c == ']' || c == '\n' || c == '\r' || c == '\t';
}

// Length of the key that starts at `at` as a whole word, or 0.
size_t KeyAt(std::string_view text, size_t at, const std::vector<std::string>& keys) {
  if (at > 0 && IsWordChar(text[at - 1])) return 0;
  for (std::string_view key : keys) {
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

}  // namespace

std::string MaskKeyValues(std::string_view text, const std::vector<std::string>& keys, std::string_view mask) {
  // Masked ranges, merged as they are found. A value may itself hold a key
  // whose value runs further ("token= "token": "x""), so the scan goes on
  // inside every value instead of jumping past it.
  // Most characters start no key; those are passed over at a glance.
  bool starts[256] = {};
  for (const std::string& key : keys) {
    if (!key.empty()) starts[static_cast<unsigned char>(key[0])] = true;
  }
  // Most lines name no key at all; finding that out is a fast search, and
  // the scan can start where the first key does. A key that holds another
  // ("auth_token" holds "token") is found through the shorter one, from up
  // to its own length before it.
  size_t i = std::string_view::npos;
  size_t longest = 0;
  for (const std::string& key : keys) {
    if (key.empty()) continue;
    longest = std::max(longest, key.size());
    const bool covered = std::any_of(keys.begin(), keys.end(), [&key](const std::string& other) {
      return !other.empty() && other.size() < key.size() && key.find(other) != std::string::npos;
    });
    if (covered) continue;
    i = std::min(i, text.find(key));
  }
  if (i == std::string_view::npos) return std::string(text);
  i = i > longest ? i - longest : 0;
  std::vector<std::pair<size_t, size_t>> masked;
  ValueEnds ends(text);
  while (i < text.size()) {
    if (!starts[static_cast<unsigned char>(text[i])]) {
      ++i;
      continue;
    }
    const size_t keyLength = KeyAt(text, i, keys);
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
    out += mask;
    copied = to;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace eng
