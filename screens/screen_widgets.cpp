// Builders of the sponsor banner, the sponsor drawer and the news ticker.
#include "screens/screen_widgets.h"

#include "core/text/localization_manager.h"
#include "core/ui/news_ticker_text.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/scene/game_object.h"
#include "engine/ui/layout_intent.h"
#include "screens/ui_factory.h"
#include "store/pop_up_drawer.h"

namespace ui {

namespace {

const eng::Color kBannerPaper{1, 1, 1, 0.95f};
const eng::Color kTicker{0.06f, 0.04f, 0.14f, 0.85f};
constexpr float kTickerFontSize = 40;

}  // namespace

// Both variants are built under the one button and handed over switched off, so until one is
// turned on the banner shows just the button's paper.
AdImage* SponsorBanner(eng::GameObject* parent, eng::Vec2 center, eng::Vec2 size, AdImage::AdType type) {
  eng::GameObject* root = Box(parent, "SponsorBanner", center, size);
  auto* banner = root->AddComponent<AdImage>();
  banner->DefaultType = type;
  // The tap handler keeps a reference and tests it at each press, so a press that finds no banner
  // does nothing.
  eng::Ref<AdImage> self(banner);
  eng::Button* button = MakeButton(root, "Button", "", {0, 0}, size, kBannerPaper, [self] {
    if (AdImage* b = self.get()) b->OnClickAd();
  });
  // From here on the button follows the root's size, and so do the variants stretched inside it.
  Stretch(&button->gameObject());

  eng::GameObject* text = Box(&button->gameObject(), "TextAd", {0, 0}, size);
  Stretch(text);
  banner->TextAd = text;
  banner->TextValue = Label(text, "Text", "", {0, 0}, size, 40, eng::TextAnchor::MiddleCenter, kInk);
  // The text keeps 20 units free at the left and right: a 960 wide banner leaves 920 for it.
  Stretch(&banner->TextValue->gameObject(), 20, 0, 20, 0);
  banner->TextValue->richText = false;

  eng::GameObject* image = Box(&button->gameObject(), "ImageAd", {0, 0}, size);
  Stretch(image);
  banner->ImageAd = image;
  eng::Image* picture = Panel(image, "Image", {0, 0}, size, kAccent);
  Stretch(&picture->gameObject());
  picture->preserveAspect = true;
  // The picture lies over the button, so it must not take the taps meant for it.
  picture->raycastTarget = false;
  banner->ImageValue = picture;
  text->SetActive(false);
  image->SetActive(false);
  return banner;
}

// The component sits on the root and everything visible in the child "DrawerUI", so that child can
// be hidden without switching off the component that has to show it again.
PopUpDrawer* SponsorDrawer(eng::GameObject* parent, float openHeight) {
  eng::GameObject* root = parent->CreateChild("SponsorDrawer");
  Stretch(root);
  auto* drawer = root->AddComponent<PopUpDrawer>();
  eng::Ref<PopUpDrawer> self(drawer);
  auto hide = [self] {
    if (PopUpDrawer* d = self.get()) d->HideDrawer();
  };

  eng::GameObject* ui = root->CreateChild("DrawerUI");
  Stretch(ui);
  // Created before the panel, so the panel lies over it and a tap on the panel does not land on
  // the blocker.
  eng::Button* blocker = MakeButton(ui, "Blocker", "", {0, 0}, {1080, 1920}, eng::Color{0, 0, 0, 0}, hide);
  Stretch(&blocker->gameObject());
  drawer->BlockerImage = blocker->gameObject().GetComponent<eng::Image>();

  eng::Image* panel = Panel(ui, "Drawer", {0, 0}, {1080, 0}, kPanel);
  eng::RectTransform& rect = panel->gameObject().rectTransform();
  // Anchored to the parent's bottom edge over its full width, with the pivot at the bottom: added
  // height grows upward. A size of zero then means the parent's width and no height, which is the
  // closed drawer.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 0});
  rect.SetPivot({0.5f, 0});
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta({0, 0});
  drawer->DrawerTransform = &panel->gameObject();
  drawer->DrawerUI = ui;
  // The width is 0 because the anchors already span the parent; the height alone changes.
  drawer->TargetSize = {0, openHeight};

  // The contents hang from the panel's top edge, so they ride up with it
  // from below the screen as it grows.
  eng::GameObject* content = &panel->gameObject();
  eng::TextLabel* title = Label(content, "Title", LocalizationManager::getLocalization("sponsor_drawer_title"),
                                {0, -70}, {960, 80}, 48, eng::TextAnchor::MiddleCenter, kAccent);
  // Sized to leave room for the title above and the button below. With an openHeight of 900 the
  // centre is at -430 and the height 560, so the banner runs from -150 to -710, under the title's
  // end at -110 and above the button's start at -755. An openHeight of 340 or less would leave the
  // banner no height.
  AdImage* banner = SponsorBanner(content, {0, -openHeight / 2 + 20}, {960, openHeight - 340});
  eng::Button* close = MakeButton(content, "Close", LocalizationManager::getLocalization("sponsor_drawer_close"),
                                  {0, -openHeight + 90}, {500, 110}, kPaper, hide);
  // Anchored at the top centre, the negative offsets above count downward from the panel's top
  // edge.
  for (eng::GameObject* child : {&title->gameObject(), &banner->gameObject(), &close->gameObject()}) {
    child->rectTransform().SetAnchorMin({0.5f, 1});
    child->rectTransform().SetAnchorMax({0.5f, 1});
  }
  // Both colours are black and differ in alpha alone, so going from one to the other dims the
  // screen without a tint.
  drawer->OutColor = eng::Color{0, 0, 0, 0};
  drawer->InColor = eng::Color{0, 0, 0, 0.6f};
  return drawer;
}

NewsTickerText* NewsTickerStrip(eng::GameObject* parent, float y, float height) {
  eng::Image* strip = Panel(parent, "NewsTicker", {0, y}, {1080, height}, kTicker);
  strip->raycastTarget = false;
  eng::RectTransform& rect = strip->gameObject().rectTransform();
  rect.SetAnchorMin({0, 0.5f});
  rect.SetAnchorMax({1, 0.5f});
  // With the anchors at both sides the width is an addition to the parent's, so the 1080 given to
  // Panel has to go back to 0.
  rect.SetSizeDelta({0, height});
  eng::GameObject* row = Box(&strip->gameObject(), "Items", {0, 0}, {0, height});
  auto* ticker = strip->gameObject().AddComponent<NewsTickerText>();
  // The items scroll through the strip and leave it at both ends.
  strip->gameObject().AddComponent<eng::ClipsByDesign>();
  ticker->NewsTickerParent = row;
  // Called later to make each item, so the height is captured by value; a reference would outlive
  // this function's argument.
  ticker->NewsTickerPrefab = [height](eng::World&, eng::GameObject* itemParent) {
    eng::GameObject* item = itemParent->CreateChild("NewsItem");
    // The pivot at the left edge keeps an item's start in place while its width changes to fit the
    // text.
    item->rectTransform().SetPivot({0, 0.5f});
    item->rectTransform().SetSizeDelta({100, height});
    auto* label = item->AddComponent<eng::TextLabel>();
    label->fontSize = kTickerFontSize;
    label->color = kAccent;
    label->alignment = eng::TextAnchor::MiddleLeft;
    // On one line the preferred width is that of the whole message, which the fitter below then
    // gives to the item.
    label->wrapping = false;
    label->richText = false;
    item->AddComponent<eng::ContentSizeFitter>()->horizontalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    return item;
  };
  return ticker;
}

}  // namespace ui
