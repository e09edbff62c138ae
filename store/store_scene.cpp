// The store screen's scene: the lives-and-cookies header, a page of a life
// for cookies and a page of lives for money, the result line, the close button
// and the blocker that dissolves as the screen opens.
#include "store/store_scene.h"

#include <algorithm>
#include <any>
#include <functional>
#include <string>

#include "core/text/localization_manager.h"
#include "core/ui/button_look.h"
#include "core/ui/page_dots.h"
#include "engine/ui/control_look.h"
#include "engine/ui/shape.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"
#include "engine/ui/vector_image.h"
#include "store/iap_button_handler.h"
#include "store/store_state.h"

namespace {

using ItemID = IAPManager::ItemID;

// Scene texts are looked up when the scene is built, in the language chosen then.
std::string Term(const char* term) { return LocalizationManager::getLocalization(term); }

const eng::Color kBackground{0.12f, 0.16f, 0.42f, 1};
const eng::Color kGold{1.0f, 0.8f, 0.25f, 1};
const eng::Color kPink{0.80f, 0.13f, 0.38f, 1};  // dark enough for white captions
const eng::Color kPaper{1, 1, 1, 1};
const eng::Color kInk{0.10f, 0.07f, 0.20f, 1};
const eng::Color kCard{1, 1, 1, 0.12f};
const eng::Color kError{1.0f, 0.85f, 0.30f, 1};

// Places `o` by its centre, in canvas units from the parent's centre.
eng::GameObject* At(eng::GameObject* o, float x, float y, float w, float h) {
  auto& rt = o->rectTransform();
  rt.SetAnchorMin({0.5f, 0.5f});
  rt.SetAnchorMax({0.5f, 0.5f});
  rt.SetAnchoredPosition({x, y});
  rt.SetSizeDelta({w, h});
  return o;
}

eng::GameObject* Fill(eng::GameObject* o) {
  o->rectTransform().StretchToParent(0, 0, 0, 0);
  return o;
}

eng::Image* Box(eng::GameObject* parent, const std::string& name, float x, float y, float w, float h,
                eng::Color color) {
  eng::GameObject* o = At(parent->CreateChild(name), x, y, w, h);
  // Cards and panels are rounded; screen-wide layers stay square.
  eng::Image* image = nullptr;
  if (w < 1000 && h < 1800) {
    auto* card = o->AddComponent<eng::ShapeImage>();
    card->style.radius = std::min(48.0f, std::min(w, h) / 2);
    image = card;
  } else {
    image = o->AddComponent<eng::Image>();
  }
  image->color = color;
  image->raycastTarget = false;
  return image;
}

eng::TextLabel* Text(eng::GameObject* parent, const std::string& name, const std::string& text, float size, float x,
                     float y, float w, float h, eng::Color color = kPaper) {
  auto* label = At(parent->CreateChild(name), x, y, w, h)->AddComponent<eng::TextLabel>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = eng::TextAnchor::MiddleCenter;
  return label;
}

struct BuiltButton {
  eng::Button* button;
  eng::TextLabel* label;
};

BuiltButton Btn(eng::GameObject* parent, const std::string& name, const std::string& text, float x, float y, float w,
                float h, eng::Color color, const eng::Object* owner, std::function<void()> onClick,
                float fontSize = 48) {
  eng::GameObject* o = At(parent->CreateChild(name), x, y, w, h);
  eng::Image* image = look::RoundedButtonImage(o, {w, h}, color);
  auto* button = o->AddComponent<eng::Button>();
  button->targetGraphic = image;
  if (onClick) button->onClick.AddPersistentListener(owner, std::move(onClick));
  o->AddComponent<eng::PressPunch>()->control = button;
  auto* label = Text(o, "Label", text, fontSize, 0, 0, w - 20, h - 10, look::ReadableOn(color, kInk, kPaper));
  label->font = "Display";  // captions in capitals; others fall back to the body face
  return {button, label};
}

// Our art, fitted into a square of `side` centred at (x, y).
void Picture(eng::GameObject* parent, const char* path, float x, float y, float side) {
  auto* art = At(parent->CreateChild("Picture"), x, y, side, side)->AddComponent<eng::VectorGraphic>();
  art->path = path;
  art->raycastTarget = false;
}

std::function<void()> Call(eng::Ref<StoreState> screen, void (StoreState::*op)()) {
  return [screen, op] {
    if (StoreState* s = screen.get()) (s->*op)();
  };
}

// A page with its card, title, body and the button that moves on. The store
// does not hand its pages a callback, so the button goes to the screen and
// the texts are written here.
RuleItem* MakePage(StoreState* screen, const std::string& name, const char* title, const char* body,
                   const char* next) {
  eng::GameObject* page = Fill(screen->gameObject().CreateChild(name));
  auto* item = page->AddComponent<RuleItem>();
  item->canvas = page->AddComponent<eng::CanvasGroup>();
  look::AddShadow(&Box(page, "Card", 0, -130, 960, 1260, kCard)->gameObject());
  item->TitleLabel = Text(page, "Title", Term(title), 64, 0, 435, 900, 100, kGold);
  item->DescriptionLabel = Text(page, "Body", Term(body), 40, 0, 340, 880, 110);
  auto button = Btn(page, "Next", Term(next), 0, -660, 600, 130, kPink, screen,
                    Call(eng::Ref<StoreState>(screen), &StoreState::ContinueToNextPage));
  look::AddShadow(&button.button->gameObject(), look::Lift::Button);
  item->BtnLabel = button.label;
  screen->ScreenItems.push_back(item);
  return item;
}

// A purchase button for money: its price in its caption, the overlay over
// the store, and its outcome on the store's result line. The handler
// subscribes when it wakes, so its fields go in while the object is inactive.
eng::Button* MoneyButton(StoreState* screen, eng::GameObject* parent, const std::string& name, ItemID item,
                         const char* captionTerm, float y) {
  auto built = Btn(parent, name, "", 0, y, 760, 130, kPaper, screen, nullptr, 46);
  eng::GameObject* object = &built.button->gameObject();
  object->SetActive(false);
  auto* purchase = object->AddComponent<IAPButtonHandler>();
  purchase->itemID = item;
  purchase->PriceLabel = built.label;
  purchase->LocalizationKey = captionTerm;
  purchase->LoadingScreenParent = &screen->gameObject();
  eng::Ref<StoreState> store(screen);
  purchase->OnPurchasedSuccess.AddPersistentListener(screen, [store] {
    if (store) store->OnPurchasedItemSuccess();
  });
  purchase->OnPurchasedFailed.AddPersistentListener(screen, "OnPurchasedItemFail", [store](const std::any& error) {
    if (store) store->OnPurchasedItemFail(error);
  });
  eng::Ref<IAPButtonHandler> handler(purchase);
  built.button->onClick.AddPersistentListener(purchase, [handler] {
    if (handler) handler->OnPurchaseItem();
  });
  object->SetActive(true);
  look::AddShadow(object, look::Lift::Button);
  return built.button;
}

void BuildStore(eng::Scene& scene) {
  eng::GameObject* root = scene.CreateRoot("Store");
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceCamera;
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;
  auto* group = root->AddComponent<eng::CanvasGroup>();
  auto* screen = root->AddComponent<StoreState>();
  screen->StateName = "Store";
  screen->UICanvas = canvas;
  screen->UICanvasGroup = group;
  screen->CameraColor = kBackground;
  screen->CameraOutColor = eng::Color(0, 0, 1, 1);
  screen->LoadingScreenParent = root;
  screen->Motion.MoveInPos = {1080, 0, 0};
  screen->Motion.MoveOutPos = {-1080, 0, 0};
  const eng::Ref<StoreState> self(screen);
  Fill(&Box(root, "Backdrop", 0, 0, 1080, 1920, kBackground)->gameObject());

  // Lives and cookies, fading with every page.
  eng::GameObject* info = Fill(root->CreateChild("PlayerInfo"));
  screen->PlayerInfoCanvas = info->AddComponent<eng::CanvasGroup>();
  Text(info, "Title", Term("store_title"), 72, 0, 820, 800, 110, kGold);
  Text(info, "LivesCaption", Term("scene_lives"), 36, -260, 700, 400, 50, kGold);
  screen->LivesCount = Text(info, "Lives", "0", 72, -260, 630, 400, 90);
  Text(info, "CookiesCaption", Term("scene_cookies"), 36, 260, 700, 400, 50, kGold);
  screen->PtsCount = Text(info, "Cookies", "0", 72, 260, 630, 400, 90);

  // A life for cookies, then lives for money.
  RuleItem* cookies = MakePage(screen, "CookiePage", "store_page_cookies_title", "store_page_cookies_body",
                               "store_button_next");
  eng::GameObject* cookiePage = &cookies->gameObject();
  Picture(cookiePage, "Art/cookie.svg", 0, 150, 180);
  auto cookieButton = Btn(cookiePage, "CookieBtn", Term("store_buy_with_cookies"), 0, -60, 760, 150, kGold, screen,
                          Call(self, &StoreState::AttemptPurchaseWithCookies), 48);
  cookieButton.label->color = kInk;
  look::AddShadow(&cookieButton.button->gameObject(), look::Lift::Button);
  screen->PtsBtn = cookieButton.button->gameObject().AddComponent<eng::CanvasGroup>();
  Text(cookiePage, "PriceCaption", Term("store_cookie_price"), 36, 0, -195, 760, 60);
  screen->PtsAmount = Text(cookiePage, "CookiePrice", "300", 64, 0, -275, 760, 90, kGold);

  // Three, two or one lives, in the buttons' order, so no purchase takes the
  // player past three.
  RuleItem* money = MakePage(screen, "MoneyPage", "store_page_money_title", "store_page_money_body",
                             "store_button_done");
  eng::GameObject* moneyPage = &money->gameObject();
  Picture(moneyPage, "Art/lives.svg", 0, 170, 180);
  screen->IAPItemBtns.emplace_back(
      MoneyButton(screen, moneyPage, "IAPBtn3", ItemID::Consumable_3_Lives, "store_iap_3", -40));
  screen->IAPItemBtns.emplace_back(
      MoneyButton(screen, moneyPage, "IAPBtn2", ItemID::Consumable_2_Lives, "store_iap_2", -200));
  screen->IAPItemBtns.emplace_back(
      MoneyButton(screen, moneyPage, "IAPBtn1", ItemID::Consumable_1_Life, "store_iap_1", -360));
  screen->IAPItemBtns.emplace_back(cookieButton.button);
  // Under the card: which page of how many, following every change.
  PageDots::Build(root, screen->ScreenItems, {0, -830}, eng::Color{1, 1, 1, 0.3f}, kGold);

  // The result of the last purchase, under the header on every page.
  screen->StoreFailedLabel = Text(root, "StoreFailed", "", 36, 0, 540, 960, 70, kError);
  screen->StoreFailedLabel->gameObject().SetActive(false);

  // The way out from any page.
  Btn(root, "Close", "X", 420, 850, 130, 130, kCard, screen, Call(self, &StoreState::CloseStore), 60);

  // Over everything while the screen opens; it takes the presses until it is gone.
  eng::Image* blocker = Box(root, "Blocker", 0, 0, 1080, 1920, kBackground);
  Fill(&blocker->gameObject());
  blocker->raycastTarget = true;
  screen->BlockerImage = &blocker->gameObject();
  screen->BlockerImageAffect = blocker;
}

}  // namespace

void RegisterStoreScene() { eng::SceneRegistry::Register("Store", BuildStore); }
