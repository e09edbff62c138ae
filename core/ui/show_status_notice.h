// The one-line notice a screen shows while the show status cannot be
// reached, so a player is not left reading stale values without a word.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"

// Shows NoticeLabel (the localized "show_status_unreachable") while the
// last show-status request failed and hides it once one succeeds, redrawn on
// every store refresh and language change. Main thread only.
class ShowStatusNotice : public eng::Component {
 public:
  static constexpr const char* kNoticeTerm = "show_status_unreachable";

  eng::Ref<eng::TextLabel> NoticeLabel;

  void Refresh();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
