// Rich-text markup parser: a single pass over the text with stacks for the
// nesting tags.
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace eng {
namespace {

// Turns label markup into a flat list of styled runs. Run walks the text once, gathers plain
// characters in mText and hands each bracketed piece to ApplyTag. An accepted tag first flushes
// the gathered text under the style in force and then changes that style; a refused one goes back
// into the text verbatim. Style combines two stacks, a counter and one monospace value into the
// look of the next run. The value parsers report bad input as an empty optional, so ApplyTag can
// refuse a tag before it has altered anything.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  // The length check keeps a lone quote from matching itself at both ends; unequal quotes stay in
  // the value.
  if (s.size() >= 2 && ((s.front() == '"' && s.back() == '"') || (s.front() == '\'' && s.back() == '\''))) {
    return s.substr(1, s.size() - 2);
  }
  return s;
}

// Splits "name = value" at the first '='; false when there is none.
bool SplitAssignment(std::string_view tag, std::string_view& name, std::string_view& value) {
  // Later '=' signs stay in the value: "link=a=b" gives "link" and "a=b".
  const size_t eq = tag.find('=');
  if (eq == std::string_view::npos) return false;
  name = Trim(tag.substr(0, eq));
  value = Trim(tag.substr(eq + 1));
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA"; RRGGBB alone is opaque.
std::optional<Rgba8> ParseHexColor(std::string_view s) {
  if (s.empty() || s.front() != '#') return std::nullopt;
  s.remove_prefix(1);
  if (s.size() != 6 && s.size() != 8) return std::nullopt;
  // Alpha is preset, so six digits leave it at 255: "#FF8000" becomes 255, 128, 0, 255.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < s.size(); i += 2) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Rgba8{bytes[0], bytes[1], bytes[2], bytes[3]};
}

std::optional<MonoSpace> ParseMonoSpace(std::string_view s) {
  s = Unquote(s);
  MonoSpace mono;
  // A unit needs at least one character before it; a bare "em" falls through to the number parse
  // and is refused.
  if (s.size() > 2 && EqualsNoCase(s.substr(s.size() - 2), "em")) {
    mono.em = true;
    s.remove_suffix(2);
  } else if (s.size() > 2 && EqualsNoCase(s.substr(s.size() - 2), "px")) {
    s.remove_suffix(2);
  }
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), mono.amount);
  // The number must use up the whole value, so "12abc" is refused. NaN is caught here because the
  // clamp below would let it through.
  if (ec != std::errc() || end != s.data() + s.size() || !(mono.amount == mono.amount)) return std::nullopt;
  // Labels come from the server too; an amount beyond any real layout would
  // only push glyphs out of every range.
  mono.amount = std::clamp(mono.amount, 0.0f, kMaxMonoSpace);
  return mono;
}

// Negative indices are refused because a negative sprite value marks a run as text.
std::optional<int> ParseIndex(std::string_view s) {
  s = Unquote(s);
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || value < 0) return std::nullopt;
  return value;
}

class Parser {
 public:
  std::vector<RichTextRun> Run(std::string_view markup) {
    size_t i = 0;
    while (i < markup.size()) {
      const char c = markup[i];
      if (c != '<') {
        mText.push_back(c);
        ++i;
        continue;
      }
      // A '<' opens a tag only when a '>' comes before any other '<'.
      const size_t end = markup.find_first_of("<>", i + 1);
      if (end == std::string_view::npos || markup[end] == '<') {
        mText.push_back(c);
        ++i;
        continue;
      }
      const std::string_view tag = markup.substr(i + 1, end - i - 1);
      // The refused piece joins the pending text, brackets included, so it does not split a run.
      if (!ApplyTag(tag)) mText.append(markup.substr(i, end - i + 1));
      i = end + 1;
    }
    // Text after the last tag is still pending here; tags left open need no closing.
    Flush();
    return std::move(mRuns);
  }

 private:
  // Applies a known tag and returns true; an unknown one changes nothing.
  bool ApplyTag(std::string_view tag) {
    if (tag.empty()) return false;
    if (tag.front() == '#') {
      const auto color = ParseHexColor(tag);
      if (!color) return false;
      Flush();
      mColors.push_back(*color);
      return true;
    }
    if (tag.front() == '/') {
      const std::string_view name = Trim(tag.substr(1));
      if (EqualsNoCase(name, "color")) {
        Flush();
        // A closing tag with nothing open is still consumed, not shown.
        if (!mColors.empty()) mColors.pop_back();
      } else if (EqualsNoCase(name, "u")) {
        Flush();
        if (mUnderline > 0) --mUnderline;
      } else if (EqualsNoCase(name, "link")) {
        Flush();
        if (!mLinks.empty()) mLinks.pop_back();
      } else if (EqualsNoCase(name, "mspace")) {
        Flush();
        // No stack here: closing returns to proportional text even after several opening tags.
        mMono = MonoSpace{};
      } else {
        return false;
      }
      return true;
    }
    if (EqualsNoCase(tag, "u")) {
      Flush();
      ++mUnderline;
      return true;
    }
    std::string_view name, value;
    if (!SplitAssignment(tag, name, value)) return false;
    if (EqualsNoCase(name, "color")) {
      const auto color = ParseHexColor(Unquote(value));
      if (!color) return false;
      // The flush comes after the value has parsed and before the push: "ab<#FF0000>cd" keeps "ab"
      // in the old colour.
      Flush();
      mColors.push_back(*color);
      return true;
    }
    if (EqualsNoCase(name, "link")) {
      Flush();
      mLinks.emplace_back(Unquote(value));
      return true;
    }
    if (EqualsNoCase(name, "mspace")) {
      const auto mono = ParseMonoSpace(value);
      if (!mono) return false;
      Flush();
      mMono = *mono;
      return true;
    }
    if (EqualsNoCase(name, "sprite") || EqualsNoCase(name, "sprite index")) {
      const auto index = ParseIndex(value);
      if (!index) return false;
      Flush();
      // The sprite takes the current style too, so one inside a link carries its id.
      RichTextRun run = Style();
      run.sprite = *index;
      mRuns.push_back(std::move(run));
      return true;
    }
    return false;
  }

  RichTextRun Style() const {
    RichTextRun run;
    if (!mColors.empty()) run.color = mColors.back();
    run.underline = mUnderline > 0;
    if (!mLinks.empty()) run.link = mLinks.back();
    run.mono = mMono;
    return run;
  }

  // Ends the text gathered so far as a run in the current style, joining it to
  // the previous run when that has the same style.
  void Flush() {
    if (mText.empty()) return;
    RichTextRun run = Style();
    if (!mRuns.empty()) {
      RichTextRun& last = mRuns.back();
      // Joins text split by tags without effect: "a<u></u>b" ends as one run "ab". A style field
      // added to RichTextRun must be compared here too, or differing runs would merge.
      if (last.sprite < 0 && last.color == run.color && last.underline == run.underline && last.link == run.link &&
          last.mono == run.mono) {
        last.text += mText;
        mText.clear();
        return;
      }
    }
    run.text = std::move(mText);
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    mText.clear();
    mRuns.push_back(std::move(run));
  }

  std::vector<RichTextRun> mRuns;
  // Characters read since the last flush, not yet in a run.
  std::string mText;
  // The innermost open colour is at the back; empty means the label's own.
  std::vector<Rgba8> mColors;
  std::vector<std::string> mLinks;
  int mUnderline = 0;
  MonoSpace mMono;
};

}  // namespace

// A fresh parser per call keeps unclosed tags from styling the next label.
std::vector<RichTextRun> ParseRichText(std::string_view markup) { return Parser().Run(markup); }

}  // namespace eng
