// Turns web addresses and placeholder keys in a rich-text label into
// tappable links that open in the player's browser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"

// One placeholder the scene asks to replace: every `key` in the text becomes
// a link to `url` labelled with the localized text of the term `value`.
struct HyperLinkData {
  std::string key;
  std::string value;
  std::string url;
};

// Rewrites textMessage's text: with ScanForURLs every address becomes a link
// (CheckLinks), then every URLTags key does (AssignLinks). Each run starts
// from the label's own text, not from the markup an earlier run wrote, so
// running twice gives the same markup as once; a text set on the label since
// the last run becomes the new starting text. A tap on a link with an id
// opens it through the safe URL opener. Main thread only.
class HyperLinkText : public eng::Component, public eng::PointerClickHandler {
 public:
  // How long a link's text may be before it is shortened.
  static constexpr size_t kMaxLinkTextLength = 28;
  static constexpr size_t kShortenedHeadLength = 9;
  static constexpr size_t kShortenedTailLength = 16;
  // The address pattern, case-insensitive, "." matching line breaks too.
  static constexpr const char* kUrlPattern =
      "((http://|https://|www\\.)([A-Z0-9.-:]{1,})\\.[0-9A-Z?;~&#=\\-_\\./]{2,})";

  bool TriggerOnStart = true;
  bool ScanForURLs = true;
  // The label on the same object unless the scene sets another.
  eng::Ref<eng::TextLabel> textMessage;
  std::vector<HyperLinkData> URLTags;
  eng::Color URLColor{0, 0, 1, 1};

  void UpdateText();
  // The markup of one link: coloured, underlined, with the whole url as its
  // id; the shown text is `label` (the url when empty), shortened to the
  // url's head and tail when over kMaxLinkTextLength characters. A long
  // label next to an address that fits in that length shows the address
  // whole.
  std::string FormatLink(std::string_view url, std::string_view label) const;

  void OnPointerClick(const eng::PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  std::string CheckLinks(const std::string& text) const;
  std::string AssignLinks(std::string text) const;

  std::string mSourceText;   // the label's text before any links were made
  std::string mWrittenText;  // what the last run wrote
  bool mHasRun = false;
};
