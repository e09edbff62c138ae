// Link markup for addresses and placeholder keys, and opening a tapped link.
#include "core/ui/hyper_link_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text/localization_manager.h"
#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/base/regex.h"
#include "engine/net/url_opener.h"

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharCount(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

// Byte offset of character `index` (the end for an index past it).
size_t ByteOffset(std::string_view text, size_t index) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(text[i])) continue;
    if (chars == index) return i;
    ++chars;
  }
  return text.size();
}

int Channel(float value) { return static_cast<int>(std::clamp(std::lround(value * 255.0f), 0L, 255L)); }

const eng::Regex& UrlRegex() {
  static const eng::Regex regex(HyperLinkText::kUrlPattern, eng::RegexOption::CaseInsensitive | eng::RegexOption::DotAll);
  return regex;
}

}  // namespace

void HyperLinkText::Awake() {
  if (!textMessage) textMessage = gameObject().GetComponent<eng::TextLabel>();
}

void HyperLinkText::OnEnable() {
  if (TriggerOnStart) UpdateText();
}

void HyperLinkText::UpdateText() {
  eng::TextLabel* label = textMessage.get();
  if (!label) return;
  // Someone (a localized label, the screen) set a new text since our last
  // run: that is now the text to link. Otherwise start again from the text
  // we linked before, so links are never wrapped in links.
  if (!mHasRun || label->text != mWrittenText) mSourceText = label->text;
  std::string text = mSourceText;
  if (ScanForURLs) text = CheckLinks(text);
  text = AssignLinks(std::move(text));
  label->text = text;
  mWrittenText = std::move(text);
  mHasRun = true;
}

std::string HyperLinkText::CheckLinks(const std::string& text) const {
  return UrlRegex().Replace(text, [this](const eng::RegexMatch& match, std::string_view source) {
    return FormatLink(source.substr(match.offset, match.length), "");
  });
}

std::string HyperLinkText::AssignLinks(std::string text) const {
  for (const HyperLinkData& tag : URLTags) {
    if (tag.key.empty()) continue;
    const std::string link = FormatLink(tag.url, LocalizationManager::getLocalization(tag.value));
    for (size_t at = text.find(tag.key); at != std::string::npos; at = text.find(tag.key, at + link.size())) {
      text.replace(at, tag.key.size(), link);
    }
  }
  return text;
}

std::string HyperLinkText::FormatLink(std::string_view url, std::string_view label) const {
  std::string display(label.empty() ? url : label);
  const size_t urlLength = CharCount(url);
  if (CharCount(display) > kMaxLinkTextLength) {
    // An address that fits needs no cut (and one shorter than the tail
    // could not be cut at all): it is shown whole.
    if (urlLength <= kMaxLinkTextLength) {
      display = std::string(url);
    } else {
      const std::string_view head = url.substr(0, ByteOffset(url, kShortenedHeadLength));
      const std::string_view tail = url.substr(ByteOffset(url, urlLength - kShortenedTailLength));
      display = std::string(head) + "..." + std::string(tail);
    }
  }
  char color[9];
  std::snprintf(color, sizeof color, "%02X%02X%02X%02X", Channel(URLColor.r), Channel(URLColor.g), Channel(URLColor.b),
                Channel(URLColor.a));
  return "<#" + std::string(color) + "><u><link=" + std::string(url) + ">" + display + "</link></u></color>";
}

void HyperLinkText::OnPointerClick(const eng::PointerEventData& data) {
  const eng::TextLabel* label = textMessage.get();
  if (!label) return;
  const std::string id = label->LinkAt(data.position, data.pressEventCamera.get());
  if (id.empty()) return;
  eng::Log::Info("Open link " + id);
  eng::OpenURL(id);
}
