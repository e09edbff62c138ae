// The lobby chat's lines and speech bubbles: one line of the hosts' script,
// and the component on each bubble that fills it, slides it in and measures it.
#pragma once

#include <functional>
#include <string>

#include "core/ui/max_content_sizer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/render/sprite.h"
#include "engine/ui/text_label.h"

enum class LobbySpeaker : int { Tamsel = 0, Dulan = 1, Quibb = 2, Vemo = 3 };
enum class ChatSide : int { Right = 0, Left = 1 };

// One line of the script. Plain data.
struct LobbyDialogue {
  LobbyDialogue(float delay, LobbySpeaker speaker, ChatSide side, std::string messageKey, std::string actionKey = "")
      : Delay(delay),
        SpeakerIndex(static_cast<int>(speaker)),
        Side(side),
        MessageKey(std::move(messageKey)),
        ActionKey(std::move(actionKey)) {}
  // Seconds to wait after this line before the next.
  float Delay;
  // The portrait's index in the lobby's SpriteList; -1 for none.
  int SpeakerIndex = -1;
  ChatSide Side = ChatSide::Right;
  std::string MessageKey;
  // "" none, "shop" the store panel, "skip" on to the next screen.
  std::string ActionKey;
};

// On each bubble template's root. Main thread only; its fades and moves are
// routines of its own, so they end with the bubble.
class LobbyDialogueHandler : public eng::Component {
 public:
  static constexpr float kMoveDuration = 0.35f;
  static constexpr float kRiseDistance = 500.0f;

  eng::Ref<eng::CanvasGroup> DialogueGroup;
  eng::Ref<eng::TextLabel> Message;
  eng::Ref<eng::TextLabel> VisableMessage;
  eng::Ref<eng::Image> ProfilePic;
  eng::Ref<eng::Button> IAPBtn;
  eng::Ref<eng::GameObject> ParentTransform;
  eng::Ref<eng::GameObject> MsgTransform;
  eng::Ref<eng::GameObject> ProfilePicTransform;
  eng::Ref<MaxContentSizer> ContentSizer;
  float HeightOffset = 150;

  // Fills the bubble with the line's text, its action and portrait, places it
  // at `position` and starts its fade and rise.
  void Setup(const LobbyDialogue& dialogue, eng::Vec3 position, std::function<void()> action,
             eng::SpriteHandle sprite);
  // Lays the bubble out; its height (message height + HeightOffset, cut to a
  // whole number).
  float AdjustFormatting();
  float GetHeight() const { return mHeight; }
  void OnClick();
  void TriggerMoveToTarget(eng::Vec3 position);
  void Close(eng::Vec3 position);
  eng::Routine Fade(float target);
  eng::Routine MoveToTarget(eng::Vec3 position);
  eng::Routine CloseAnimation();

  const LobbyDialogue* dialogue() const { return mHasDialogue ? &mDialogue : nullptr; }

 private:
  LobbyDialogue mDialogue{0, LobbySpeaker::Tamsel, ChatSide::Right, ""};
  bool mHasDialogue = false;
  std::function<void()> mOnClick;
  float mHeight = 185;
};
