// Regular expressions for text checks and link scanning (user names, phone
// numbers, web addresses in labels), over PCRE2 with Unicode rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class RegexOption : uint32_t {
  None = 0,
  CaseInsensitive = 1u << 0,
  DotAll = 1u << 1,       // "." also matches a line break
  Multiline = 1u << 2,    // "^" and "$" also match at line breaks
  EndAnchored = 1u << 3,  // "$" matches only at the very end, not before a final "\n"
  Anchored = 1u << 4,     // a match must start where the search starts
};
constexpr RegexOption operator|(RegexOption a, RegexOption b) {
  return static_cast<RegexOption>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

// One capture group of a match: byte offset and length into the searched
// UTF-8 text. A group that took no part in the match has matched == false.
struct RegexGroup {
  bool matched = false;
  size_t offset = 0;
  size_t length = 0;
};

// A successful match. groups[0] is the whole match; groups[i] is group i.
struct RegexMatch {
  size_t offset = 0;
  size_t length = 0;
  std::vector<RegexGroup> groups;

  // The text of group i within `text` (the text that was searched), or ""
  // when the group did not match or does not exist.
  std::string_view Group(std::string_view text, size_t i) const;
};

// A compiled pattern. Patterns and texts are UTF-8; "\d", "\w" and case
// folding follow Unicode properties. Compiled once at construction; searches
// never change it and make their own match data per call. Main thread only,
// because a cut-off search writes to the log. Move-only.
//
// A pattern that does not compile gives an invalid Regex: ok() is false,
// error() says why, and every search finds nothing. Invalid UTF-8 in a text
// never matches but does not stop a search of the rest. A search that
// backtracks without end is cut off after a fixed budget and counts as no
// match, with a warning logged.
class Regex {
 public:
  explicit Regex(std::string_view pattern, RegexOption options = RegexOption::None);
  ~Regex();
  Regex(Regex&& other) noexcept;
  Regex& operator=(Regex&& other) noexcept;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  bool ok() const { return mCode != nullptr; }
  // The compile error with its offset in the pattern; "" when ok().
  const std::string& error() const { return mError; }
  // Number of capture groups in the pattern (not counting the whole match).
  int groupCount() const { return mGroupCount; }
  // Number of the named group, or -1.
  int GroupIndex(std::string_view name) const;

  // True when the pattern matches anywhere in `text`.
  bool Search(std::string_view text) const;
  // The same as Search, by the name readers of other regex libraries expect.
  bool IsMatch(std::string_view text) const { return Search(text); }
  // True when the pattern matches the whole of `text`.
  bool FullMatch(std::string_view text) const;
  // The first match at or after byte `startOffset` (lookbehind still sees the
  // text before it), or nullopt. An offset past the end finds nothing.
  std::optional<RegexMatch> Find(std::string_view text, size_t startOffset = 0) const;
  // Every match from left to right, not overlapping. After an empty match the
  // search goes on one character further, so it always ends.
  std::vector<RegexMatch> FindAll(std::string_view text) const;
  // Every match replaced by `replacement`, where "$1" or "${1}" is group 1,
  // "${name}" a named group, "$0" and "$&" the whole match and "$$" a "$".
  // A reference to a group that does not exist is kept as written; a group
  // that did not match gives "". An invalid Regex returns `text` unchanged.
  std::string Replace(std::string_view text, std::string_view replacement) const;
  // Every match replaced by what `replacer` returns for it.
  std::string Replace(std::string_view text,
                      const std::function<std::string(const RegexMatch&, std::string_view text)>& replacer) const;

 private:
  // Runs one match attempt; nullopt when none (or on error).
  std::optional<RegexMatch> MatchAt(std::string_view text, size_t offset, uint32_t flags) const;

  void* mCode = nullptr;          // pcre2_code_8
  void* mMatchContext = nullptr;  // pcre2_match_context_8, holding the backtracking budget
  std::string mError;
  int mGroupCount = 0;
  bool mUtf8Newline = false;
};

}  // namespace eng
