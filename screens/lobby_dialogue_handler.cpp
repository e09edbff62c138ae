// A chat bubble's fill, entrance and measurement.
#include "screens/lobby_dialogue_handler.h"

#include <algorithm>
#include <cmath>

#include "core/text/localization_manager.h"
#include "engine/scene/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/vector_image.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

namespace {
// Takes a bubble from fill to removal: Setup writes the line and starts the fade and the rise,
// AdjustFormatting measures the message, and Close swaps whatever is running for a slide and a
// fade-out that ends by destroying the object. Fade and MoveToTarget both advance through Step,
// which turns frame time into progress capped at 1, so each lasts about kMoveDuration. Most scene
// references are checked at each use, so a missing part is skipped.
float Step(float t) {
  return std::min(1.0f, t + static_cast<float>(eng::Time::deltaTime()) / LobbyDialogueHandler::kMoveDuration);
}
}  // namespace

void LobbyDialogueHandler::Setup(const LobbyDialogue& dialogue, eng::Vec3 position, std::function<void()> action,
                                 eng::SpriteHandle sprite) {
  mDialogue = dialogue;
  mHasDialogue = true;
  const std::string text = LocalizationManager::getLocalization(dialogue.MessageKey);
  if (eng::TextLabel* m = Message.get()) m->text = text;
  if (eng::TextLabel* m = VisableMessage.get()) m->text = text;
  mOnClick = std::move(action);
  if (eng::Button* b = IAPBtn.get()) b->gameObject().SetActive(!dialogue.ActionKey.empty());
  if (sprite) {
    if (eng::Image* pic = ProfilePic.get()) {
      // A drawn portrait is vector art named after its file; it is drawn at
      // the size shown, not from a picture.
      auto* art = dynamic_cast<eng::VectorImage*>(pic);
      if (art != nullptr && !sprite->texture) {
        art->path = sprite->name;
      } else {
        pic->sprite = sprite;
      }
    }
    eng::Log::Info("Assigning sprite image");
  }
  if (eng::CanvasGroup* g = DialogueGroup.get()) g->alpha = 0;
  if (eng::GameObject* p = ParentTransform.get()) p->rectTransform().SetLocalPosition(position);
  if (eng::GameObject* msg = MsgTransform.get()) {
    // The resting position is read before the shift, because the rise must end there after
    // starting kRiseDistance lower.
    const eng::Vec3 p = msg->rectTransform().localPosition();
    msg->rectTransform().SetLocalPosition(p + eng::Vec3(0, -kRiseDistance, 0));
    StartRoutine(Fade(1));
    StartRoutine(MoveToTarget(p));
  } else {
    StartRoutine(Fade(1));
  }
}

float LobbyDialogueHandler::AdjustFormatting() {
  if (MaxContentSizer* sizer = ContentSizer.get()) {
    sizer->RefreshSize();
    if (sizer->IsMaxWdith()) {
      if (eng::TextLabel* v = VisableMessage.get()) v->alignment = eng::TextAnchor::UpperLeft;
    }
  }
  if (eng::GameObject* pic = ProfilePicTransform.get()) eng::LayoutRebuilder::ForceRebuildLayoutImmediate(pic->rectTransform());
  const float messageHeight = MsgTransform ? MsgTransform->rectTransform().rect().height : 0;
  // The fraction is dropped, not rounded: a message 141.6 high with an offset of 70 gives 211.
  const float h = std::trunc(messageHeight + HeightOffset);
  if (eng::GameObject* p = ParentTransform.get()) {
    p->rectTransform().SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, h);
  }
  mHeight = h;
  return h;
}

void LobbyDialogueHandler::OnClick() {
  if (mOnClick) mOnClick();
}

void LobbyDialogueHandler::TriggerMoveToTarget(eng::Vec3 position) { StartRoutine(MoveToTarget(position)); }

void LobbyDialogueHandler::Close(eng::Vec3 position) {
  // An entrance still running would keep pulling alpha and position toward its own targets, so it
  // ends before the exit starts.
  StopAllRoutines();
  StartRoutine(MoveToTarget(position));
  StartRoutine(CloseAnimation());
}

eng::Routine LobbyDialogueHandler::Fade(float target) {
  float t = 0;
  while (t < 1) {
    t = Step(t);
    // Blends from the current alpha, not the starting one, so the change runs ahead of t: from 0
    // toward 1, t of 0.1 then 0.2 gives 0.1 then 0.28. At t = 1 it reaches the target.
    if (eng::CanvasGroup* g = DialogueGroup.get()) g->alpha = eng::Lerp(g->alpha, target, t);
    co_await eng::NextFrame();
  }
}

eng::Routine LobbyDialogueHandler::MoveToTarget(eng::Vec3 position) {
  float t = 0;
  while (t < 1) {
    t = Step(t);
    if (eng::GameObject* msg = MsgTransform.get()) {
      msg->rectTransform().SetLocalPosition(eng::Lerp(msg->rectTransform().localPosition(), position, t));
    }
    co_await eng::NextFrame();
  }
}

eng::Routine LobbyDialogueHandler::CloseAnimation() {
  // The object goes only after the fade has finished, since destroying it ends its routines too.
  co_await Fade(0);
  eng::Destroy(&gameObject());
}
