// The pop-up video ad's template: a full-screen backdrop, the video picture
// and a close button, laid out on the 1080 by 1920 canvas.
#include "store/pop_up_ad_template.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_intent.h"
#include "engine/scene/resources.h"
#include "engine/ui/text_label.h"
#include "engine/scene/world.h"
#include "store/pop_up_ad.h"

namespace {

// Builds the pop-up ad's object tree in code and registers that builder under the ad's prefab
// name. The builder creates the root with its PopUpAd first, because the button listeners and the
// component's public references need that pointer while the children are added. Children are
// created from back to front, so the order of the CreateChild calls decides what covers what.
// Nothing plays here: the root is left fully transparent, and the component's own setup and start
// calls bring it to life.
constexpr float kCancelBtnSize = 140;
constexpr float kCancelBtnInset = 48;
constexpr float kCancelLabelSize = 84;
constexpr char kCancelLabelText = 'X';
const eng::Color kCancelBtnColor{0, 0, 0, 0.6f};


}  // namespace

// Hands back a root whose PopUpAd already refers to its canvas group, picture, player object and
// close button, so the component has no need to search for children by name.
eng::GameObject* BuildPopUpAd(eng::World& world, eng::GameObject* parent) {
  eng::GameObject* root = world.CreateObject("PopUpAd", parent);
  root->rectTransform().StretchToParent();
  auto* group = root->AddComponent<eng::CanvasGroup>();
  // Starts invisible, so the pop-up does not flash up at full strength before its fade-in begins.
  group->alpha = 0;
  auto* ad = root->AddComponent<PopUpAd>();
  // A modal: while it shows, the screen's own controls are meant to be out of reach.
  root->AddComponent<eng::CoversOnPurpose>();
  ad->AdPopUpCanvas = group;
  // Runs from (0, 0) to (1, 1), so fade progress 0 gives alpha 0 and progress 1 gives alpha 1.
  ad->AdPopUpCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);

  // The backdrop fills the letterbox bars and the wait for the video, and
  // keeps taps from reaching the screen underneath.
  eng::GameObject* tapArea = root->CreateChild("VideoTapArea");
  tapArea->rectTransform().StretchToParent();
  auto* backdrop = tapArea->AddComponent<eng::Image>();
  backdrop->color = eng::Color::Black();
  auto* tap = tapArea->AddComponent<eng::Button>();
  tap->targetGraphic = backdrop;
  tap->pressedColor = eng::Color::White();
  // The lambda holds a plain pointer to the ad; the ad sits on the root above this button and is
  // also named as the listener's owner.
  tap->onClick.AddPersistentListener(ad, [ad] { ad->OnClickAd(); });

  eng::GameObject* video = root->CreateChild("VideoRenderer");
  video->rectTransform().StretchToParent();
  auto* picture = video->AddComponent<eng::RawImage>();
  // The picture is drawn over the tap area, so it must not catch taps itself; otherwise OnClickAd
  // would not be reached.
  picture->raycastTarget = false;
  ad->VideoRenderer = picture;

  eng::GameObject* playerObject = root->CreateChild("VideoPlayer");
  playerObject->rectTransform().StretchToParent();
  ad->VideoPlayerObject = playerObject;

  eng::GameObject* cancel = root->CreateChild("CancelBtn");
  eng::RectTransform& cancelRect = cancel->rectTransform();
  // Anchors and pivot all sit at the parent's top right corner, so the position below is measured
  // from that corner to the button's own corner.
  cancelRect.SetAnchorMin({1, 1});
  cancelRect.SetAnchorMax({1, 1});
  cancelRect.SetPivot({1, 1});
  cancelRect.SetSizeDelta({kCancelBtnSize, kCancelBtnSize});
  // Negative values move the button inward: it spans 48 to 188 units from the right and top edges,
  // which is x 892 to 1032 on a canvas 1080 wide.
  cancelRect.SetAnchoredPosition({-kCancelBtnInset, -kCancelBtnInset});
  auto* cancelImage = cancel->AddComponent<eng::Image>();
  cancelImage->color = kCancelBtnColor;
  auto* cancelButton = cancel->AddComponent<eng::Button>();
  cancelButton->targetGraphic = cancelImage;
  cancelButton->onClick.AddPersistentListener(ad, [ad] { ad->UserCancelAd(); });
  eng::GameObject* cross = cancel->CreateChild("Label");
  cross->rectTransform().StretchToParent();
  auto* label = cross->AddComponent<eng::TextLabel>();
  // The label is a single character, so the string is filled with one copy of it.
  label->text.assign(1, kCancelLabelText);
  label->fontSize = kCancelLabelSize;
  label->alignment = eng::TextAnchor::MiddleCenter;
  label->color = eng::Color::White();
  ad->CancelBtn = cancel;
  ad->CancelBtnHandler = cancelButton;
  return root;
}

void RegisterPopUpAdTemplate() {
  // An entry already registered under this name is kept, which makes repeated calls harmless.
  if (eng::Resources::HasPrefab(PopUpAd::POP_UP_AD_PREFAB)) return;
  eng::Resources::RegisterPrefab(PopUpAd::POP_UP_AD_PREFAB, BuildPopUpAd);
}
