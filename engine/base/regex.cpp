// The PCRE2 wrapper behind Regex; see regex.h.
#include "engine/base/regex.h"

// Wraps PCRE2's 8-bit library so that callers deal in string views and byte offsets. The
// constructor compiles the pattern and sets up a match context holding the backtracking budget; a
// null mCode marks an object that can't search. MatchAt is the one place that runs a match:
// Search, FullMatch, Find and FindAll differ only in the offset and flags they hand it. Both
// Replace forms build on FindAll, the text form by expanding its "$" references inside a callback.
// The width must be defined before pcre2.h is included, since it selects which function names that
// header maps to.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <utility>

#include "engine/base/log.h"

namespace eng {
namespace {

// Enough for any check the game runs on a label or a name; a pattern that
// needs more is backtracking without end.
constexpr uint32_t kMatchLimit = 1'000'000;

pcre2_code* Code(void* p) { return static_cast<pcre2_code*>(p); }

// Needs offset < text.size(). Bytes of the form 10xxxxxx continue a character, so for a two-byte
// character at offset 0 the result is 2. Landing inside a character would give PCRE2 a bad start
// offset.
size_t NextCharEnd(std::string_view text, size_t offset) {
  // Steps over one UTF-8 character (or one stray byte).
  size_t next = offset + 1;
  while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
  return next;
}

void AppendGroup(std::string& out, std::string_view text, const RegexMatch& m, size_t i) {
  out += m.Group(text, i);
}

}  // namespace

std::string_view RegexMatch::Group(std::string_view text, size_t i) const {
  // The caller supplies the text again, so the range is checked against it: a shorter text than
  // the one searched gives "" instead of an out-of-range read.
  if (i >= groups.size() || !groups[i].matched || groups[i].offset + groups[i].length > text.size()) return {};
  return text.substr(groups[i].offset, groups[i].length);
}

Regex::Regex(std::string_view pattern, RegexOption options) {
  const auto has = [options](RegexOption o) { return (static_cast<uint32_t>(options) & static_cast<uint32_t>(o)) != 0; };
  // PCRE2_MATCH_INVALID_UTF concerns searched texts only; a pattern with broken UTF-8 still fails
  // to compile.
  uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  if (has(RegexOption::CaseInsensitive)) flags |= PCRE2_CASELESS;
  if (has(RegexOption::DotAll)) flags |= PCRE2_DOTALL;
  if (has(RegexOption::Multiline)) flags |= PCRE2_MULTILINE;
  // PCRE2 ignores this flag when PCRE2_MULTILINE is also set, so Multiline wins if both options
  // are given.
  if (has(RegexOption::EndAnchored)) flags |= PCRE2_DOLLAR_ENDONLY;
  if (has(RegexOption::Anchored)) flags |= PCRE2_ANCHORED;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &errorCode,
                                   &errorOffset, nullptr);
  // Leaving early keeps mCode null and mGroupCount 0, which is the invalid state the other methods
  // test for.
  if (!code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(errorCode, message, sizeof message);
    mError = std::string(reinterpret_cast<const char*>(message)) + " at offset " + std::to_string(errorOffset);
    return;
  }
  uint32_t captures = 0;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
  mGroupCount = static_cast<int>(captures);
  uint32_t newline = 0;
  pcre2_pattern_info(code, PCRE2_INFO_NEWLINE, &newline);
  // True when the build's newline convention takes "\r\n" as one line break; FindAll uses it to
  // avoid stepping between the two characters.
  mUtf8Newline = newline == PCRE2_NEWLINE_ANY || newline == PCRE2_NEWLINE_CRLF || newline == PCRE2_NEWLINE_ANYCRLF;
  pcre2_match_context* context = pcre2_match_context_create(nullptr);
  // The code is freed here so that mCode and mMatchContext are either both set or both null.
  // Searching without the context would drop the match limit.
  if (!context) {
    pcre2_code_free(code);
    mError = "out of memory";
    return;
  }
  pcre2_set_match_limit(context, kMatchLimit);
  mCode = code;
  mMatchContext = context;
}

// Both free functions accept null, so invalid and moved-from objects need no check.
Regex::~Regex() {
  pcre2_match_context_free(static_cast<pcre2_match_context*>(mMatchContext));
  pcre2_code_free(Code(mCode));
}

// Taking the pointers with exchange leaves the source with null ones, so only one object frees
// them and the source then reports ok() == false.
Regex::Regex(Regex&& other) noexcept
    : mCode(std::exchange(other.mCode, nullptr)),
      mMatchContext(std::exchange(other.mMatchContext, nullptr)),
      mError(std::move(other.mError)),
      mGroupCount(other.mGroupCount),
      mUtf8Newline(other.mUtf8Newline) {}

Regex& Regex::operator=(Regex&& other) noexcept {
  if (this != &other) {
    pcre2_match_context_free(static_cast<pcre2_match_context*>(mMatchContext));
    pcre2_code_free(Code(mCode));
    mCode = std::exchange(other.mCode, nullptr);
    mMatchContext = std::exchange(other.mMatchContext, nullptr);
    mError = std::move(other.mError);
    mGroupCount = other.mGroupCount;
    mUtf8Newline = other.mUtf8Newline;
  }
  return *this;
}

int Regex::GroupIndex(std::string_view name) const {
  if (!mCode) return -1;
  // PCRE2 wants a NUL-terminated name, which a string_view doesn't promise, hence the copy.
  const std::string key(name);
  const int n = pcre2_substring_number_from_name(Code(mCode), reinterpret_cast<PCRE2_SPTR>(key.c_str()));
  // Errors are negative, including the one for a name shared by several groups, so both an unknown
  // and an ambiguous name give -1.
  return n > 0 ? n : -1;
}

std::optional<RegexMatch> Regex::MatchAt(std::string_view text, size_t offset, uint32_t flags) const {
  if (!mCode || offset > text.size()) return std::nullopt;
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(Code(mCode), nullptr);
  if (!data) return std::nullopt;
  const int rc = pcre2_match(Code(mCode), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), offset, flags, data,
                             static_cast<pcre2_match_context*>(mMatchContext));
  std::optional<RegexMatch> result;
  // A positive rc is one more than the highest group that matched. With three groups where only
  // group 1 matched, rc is 2, and groups 2 and 3 keep matched == false.
  if (rc > 0) {
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    RegexMatch m;
    m.groups.resize(static_cast<size_t>(mGroupCount) + 1);
    for (size_t i = 0; i < m.groups.size(); ++i) {
      const PCRE2_SIZE start = ovector[2 * i];
      const PCRE2_SIZE end = ovector[2 * i + 1];
      if (i < static_cast<size_t>(rc) && start != PCRE2_UNSET && end >= start) {
        m.groups[i] = {true, start, end - start};
      }
    }
    m.offset = ovector[0];
    // "\K" inside a lookahead can put the reported start after the end; the length then becomes 0
    // instead of wrapping around.
    m.length = ovector[1] >= ovector[0] ? ovector[1] - ovector[0] : 0;
    m.groups[0] = {true, m.offset, m.length};
    result = std::move(m);
  } else if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT) {
    Log::Warning("Regex search gave up: the pattern backtracked past its limit; treated as no match");
  }
  pcre2_match_data_free(data);
  return result;
}

bool Regex::Search(std::string_view text) const { return MatchAt(text, 0, 0).has_value(); }

bool Regex::FullMatch(std::string_view text) const {
  // Anchoring both ends makes PCRE2 try other alternatives until one reaches the end: "a|ab" fully
  // matches "ab", whereas comparing the length of an ordinary match would stop at "a".
  return MatchAt(text, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED).has_value();
}

std::optional<RegexMatch> Regex::Find(std::string_view text, size_t startOffset) const {
  return MatchAt(text, startOffset, 0);
}

// For "a*" on "baac" this yields an empty match at 0, "aa" at 1, and empty matches at 3 and 4. A
// non-zero `flags` means the previous match was empty and the same offset is being retried.
std::vector<RegexMatch> Regex::FindAll(std::string_view text) const {
  std::vector<RegexMatch> matches;
  size_t offset = 0;
  uint32_t flags = 0;
  while (offset <= text.size()) {
    std::optional<RegexMatch> m = MatchAt(text, offset, flags);
    if (!m) {
      // An unrestricted search that fails from here has nothing further right either, so the loop
      // ends.
      if (flags == 0) break;
      // No non-empty match where the empty one was: move on one character.
      flags = 0;
      if (offset >= text.size()) break;
      size_t next = NextCharEnd(text, offset);
      if (mUtf8Newline && text[offset] == '\r' && next < text.size() && text[next] == '\n') ++next;
      offset = next;
      continue;
    }
    // After an empty match, first look for a non-empty one at the same place.
    flags = m->length == 0 ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    offset = m->offset + m->length;
    matches.push_back(std::move(*m));
  }
  return matches;
}

std::string Regex::Replace(std::string_view text,
                           const std::function<std::string(const RegexMatch&, std::string_view)>& replacer) const {
  std::string out;
  size_t copied = 0;
  for (const RegexMatch& m : FindAll(text)) {
    // "\K" in a lookaround can report a match that starts before text already copied; skipping it
    // keeps the subtraction below from wrapping.
    if (m.offset < copied) continue;
    out.append(text, copied, m.offset - copied);
    out += replacer(m, text);
    copied = m.offset + m.length;
  }
  out.append(text, copied, std::string_view::npos);
  return out;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
  return Replace(text, [this, replacement](const RegexMatch& m, std::string_view subject) {
    std::string out;
    size_t i = 0;
    while (i < replacement.size()) {
      const char c = replacement[i];
      // A "$" as the last character has nothing to refer to and is copied as it is.
      if (c != '$' || i + 1 >= replacement.size()) {
        out += c;
        ++i;
        continue;
      }
      const char next = replacement[i + 1];
      if (next == '$') {
        out += '$';
        i += 2;
      } else if (next == '&') {
        AppendGroup(out, subject, m, 0);
        i += 2;
      } else if (next >= '0' && next <= '9') {
        // The longest run of digits that names an existing group.
        size_t end = i + 1;
        size_t best = 0;
        size_t bestEnd = 0;
        size_t number = 0;
        // The bound on `number` stops a long run of digits from overflowing. With 3 groups, "$12"
        // takes 1, rejects 12, and gives group 1 followed by "2"; with 12 groups it gives group
        // 12.
        while (end < replacement.size() && replacement[end] >= '0' && replacement[end] <= '9' && number < 100000) {
          number = number * 10 + static_cast<size_t>(replacement[end] - '0');
          ++end;
          if (number <= static_cast<size_t>(mGroupCount)) {
            best = number;
            bestEnd = end;
          }
        }
        // Tested on bestEnd because best == 0 is also a valid result, the whole match.
        if (bestEnd == 0) {
          out += c;
          ++i;
        } else {
          AppendGroup(out, subject, m, best);
          i = bestEnd;
        }
      } else if (next == '{') {
        const size_t close = replacement.find('}', i + 2);
        const std::string_view name =
            close == std::string_view::npos ? std::string_view() : replacement.substr(i + 2, close - i - 2);
        int group = -1;
        // At most six digits, so std::stoi can't overflow an int. Longer digit strings go to
        // GroupIndex, which finds none, as group names can't start with a digit.
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos && name.size() < 7) {
          const int n = std::stoi(std::string(name));
          if (n <= mGroupCount) group = n;
        } else if (!name.empty()) {
          group = GroupIndex(name);
        }
        // Only the "$" is output; the rest of the reference then passes through the loop as
        // ordinary text.
        if (group < 0) {
          out += c;
          ++i;
        } else {
          AppendGroup(out, subject, m, static_cast<size_t>(group));
          i = close + 1;
        }
      } else {
        out += c;
        ++i;
      }
    }
    return out;
  });
}

}  // namespace eng
