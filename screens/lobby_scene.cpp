// The "Lobby" scene and the chat bubble templates: the waiting room laid out
// for a phone in portrait, the show countdown that starts the game, the store
// panel, and drawn portraits of the four hosts.
#include <any>
#include <memory>
#include <string>

#include "core/text/localization_manager.h"
#include "core/time/event_timer_handler.h"
#include "core/time/show_event_pinger.h"
#include "core/ui/max_content_sizer.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/scene/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_intent.h"
#include "engine/ui/shape.h"
#include "engine/ui/vector_image.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "screens/lobby_bg_animator.h"
#include "screens/lobby_bg_glow.h"
#include "screens/lobby_state.h"
#include "screens/screen_scenes.h"
#include "screens/ui_factory.h"
#include "store/iap_button_handler.h"
#include "store/iap_manager.h"

namespace {

using eng::TextAnchor;
using eng::Vec2;
using L = LocalizationManager;

const eng::Color kBackground{0.30f, 0.10f, 0.42f, 1};
constexpr float kBubbleWidth = 1000;
constexpr int kMessageMaxWidth = 740;
constexpr float kPortraitSize = 130;
constexpr float kGlowSize = 720;
// The store card: opaque, with a light edge that sets it off the lobby.
const eng::Color kStoreCard{0.17f, 0.10f, 0.33f, 1};
const eng::Rgba8 kStoreCardEdge{150, 120, 230, 255};
const eng::Color kStoreTile{0.25f, 0.17f, 0.45f, 1};
constexpr float kStoreRowWidth = 800;
constexpr float kStoreRowHeight = 120;
const Vec2 kTagSize{230, 84};
constexpr float kTagInset = 18;
// The glows' full alpha, the steps it is drawn in, and one breath in seconds.
constexpr float kGlowStrength = 0.5f;
constexpr float kGlowSteps = 24;
constexpr float kGlowBreath = 6;

// The speakers' portraits, by speaker number: our own flat faces, drawn
// from vector art when a bubble first shows them (never on the lobby's first
// frame, the chat starts after its opening fade) and shared by every bubble
// of the same speaker at the same size.
std::vector<eng::SpriteHandle> Portraits() {
  std::vector<eng::SpriteHandle> list;
  for (const char* path : {"Art/lobby_host.svg", "Art/lobby_guest_dulan.svg", "Art/lobby_guest_quibb.svg",
                           "Art/lobby_guest_vemo.svg"}) {
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->name = path;
    sprite->rect = eng::Rect{0, 0, kPortraitSize, kPortraitSize};
    list.push_back(std::move(sprite));
  }
  return list;
}

eng::GameObject* BuildBubble(eng::GameObject* parent, ChatSide side) {
  const bool right = side == ChatSide::Right;
  eng::GameObject* root = parent ? parent->CreateChild("ChatMsg") : eng::World::Current()->CreateObject("ChatMsg");
  eng::RectTransform& rect = root->rectTransform();
  rect.SetAnchorMin({0.5f, 1});
  rect.SetAnchorMax({0.5f, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({kBubbleWidth, 185});
  auto* group = root->AddComponent<eng::CanvasGroup>();
  auto* handler = root->AddComponent<LobbyDialogueHandler>();

  const float portraitX = (right ? 1 : -1) * (kBubbleWidth / 2 - kPortraitSize / 2 - 10);
  eng::GameObject* portrait = ui::Box(root, "Portrait", {0, 0}, {kPortraitSize, kPortraitSize});
  portrait->rectTransform().SetAnchorMin({0.5f, 1});
  portrait->rectTransform().SetAnchorMax({0.5f, 1});
  portrait->rectTransform().SetPivot({0.5f, 1});
  portrait->rectTransform().SetAnchoredPosition({portraitX, -10});
  // A speaker without a portrait of their own keeps this silhouette.
  auto* picture = portrait->AddComponent<eng::VectorImage>();
  picture->path = "Art/lobby_guest_blank.svg";
  picture->raycastTarget = false;

  eng::GameObject* msg = root->CreateChild("Msg");
  eng::RectTransform& msgRect = msg->rectTransform();
  msgRect.SetAnchorMin({right ? 1.0f : 0.0f, 1});
  msgRect.SetAnchorMax({right ? 1.0f : 0.0f, 1});
  msgRect.SetPivot({right ? 1.0f : 0.0f, 1});
  msgRect.SetAnchoredPosition({(right ? -1 : 1) * (kPortraitSize + 30), -10});
  auto* background = msg->AddComponent<eng::ShapeImage>();
  background->style.radius = 32;
  background->color = right ? eng::Color{1, 0.93f, 0.70f, 1} : eng::Color{0.93f, 0.92f, 1, 1};
  auto* layout = msg->AddComponent<eng::VerticalLayoutGroup>();
  layout->padding = eng::RectOffset{28, 28, 22, 22};
  layout->spacing = 14;
  layout->childControlWidth = true;
  layout->childControlHeight = true;
  layout->childForceExpandHeight = false;
  auto* fitter = msg->AddComponent<eng::ContentSizeFitter>();
  fitter->horizontalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
  auto* element = msg->AddComponent<eng::LayoutElement>();
  auto* sizer = msg->AddComponent<MaxContentSizer>();
  sizer->UI = msg;
  sizer->Layout = element;
  sizer->MaxWidth = kMessageMaxWidth;

  eng::TextLabel* text = ui::Label(msg, "Text", "", {0, 0}, {100, 50}, ui::type::kBody,
                                   right ? TextAnchor::UpperRight : TextAnchor::UpperLeft, ui::kInk);
  eng::Button* button = ui::MakeButton(msg, "ShopBtn", L::getLocalization("lobby_chat_shop"), {0, 0}, {400, 90},
                                       ui::kAccent, nullptr);
  auto* buttonSize = button->gameObject().AddComponent<eng::LayoutElement>();
  buttonSize->preferredHeight = 90;
  buttonSize->preferredWidth = 400;
  eng::Ref<LobbyDialogueHandler> bubble(handler);
  button->onClick.AddPersistentListener(handler, [bubble] {
    if (LobbyDialogueHandler* h = bubble.get()) h->OnClick();
  });
  button->gameObject().SetActive(false);

  handler->DialogueGroup = group;
  handler->Message = text;
  handler->VisableMessage = text;
  handler->ProfilePic = picture;
  handler->IAPBtn = button;
  handler->ParentTransform = root;
  handler->MsgTransform = msg;
  handler->ProfilePicTransform = portrait;
  handler->ContentSizer = sizer;
  // Room under the message for the portrait (130 high, 10 from the top) and a gap.
  handler->HeightOffset = 70;
  return root;
}

// A purchase failure's text, whatever form the event carried it in.
std::string ErrorText(const std::any& error) {
  if (const auto* text = std::any_cast<std::string>(&error)) return *text;
  if (const auto* text = std::any_cast<const char*>(&error)) return *text != nullptr ? *text : "";
  return "";
}

std::function<void()> Call(eng::Ref<LobbyState> screen, void (LobbyState::*op)()) {
  return [screen, op] {
    if (LobbyState* s = screen.get()) (s->*op)();
  };
}

// A rounded tag at the right end of a store row that holds its price, so
// the price reads apart from what the row sells; returns the tag's label.
eng::TextLabel* PriceTag(eng::GameObject* row, const std::string& name, float rowWidth, eng::Color fill,
                         eng::Color ink) {
  const float x = rowWidth / 2 - kTagInset - kTagSize.x / 2;
  eng::Image* tag = ui::Panel(row, name + "Tag", {x, 0}, kTagSize, fill);
  tag->raycastTarget = false;
  if (auto* shape = dynamic_cast<eng::ShapeImage*>(tag)) {
    shape->style.radius = kTagSize.y / 2;
    shape->style.fill = eng::ShapeStyle::Fill::Solid;
  }
  eng::TextLabel* label =
      ui::Label(&tag->gameObject(), name, "", {0, 0}, kTagSize, ui::type::kButton, TextAnchor::MiddleCenter, ink);
  ui::Stretch(&label->gameObject(), 12, 0, 12, 0);
  return label;
}

// A store row: its caption at the left, leaving the right end to its tag.
eng::Button* StoreRow(eng::GameObject* card, const std::string& name, const std::string& caption, float y,
                      eng::Color color, std::function<void()> onClick) {
  eng::Button* button =
      ui::MakeButton(card, name, caption, {0, y}, {kStoreRowWidth, kStoreRowHeight}, color, std::move(onClick));
  if (auto* text = button->gameObject().GetComponentInChildren<eng::TextLabel>(true)) {
    text->alignment = TextAnchor::MiddleLeft;
    ui::Stretch(&text->gameObject(), 48, 0, kTagSize.x + kTagInset + 24, 0);
  }
  return button;
}

// Dims a button's whole row (its tag too) while the button is off, so an
// item the player cannot buy now reads as such; the button's own tint only
// reaches its fill.
class DimWhenOff : public eng::Component {
 public:
  eng::Ref<eng::Button> button;
  eng::Ref<eng::CanvasGroup> group;
  float offAlpha = 0.45f;

 protected:
  void Update() override {
    if (!button || !group) return;
    const float alpha = button->interactable() ? 1.0f : offAlpha;
    if (group->alpha != alpha) group->alpha = alpha;
  }
};

// Hides a layer while its own object is shown: the chat goes while the store
// card covers it, and comes back as it was when the card closes.
class HideWhileShown : public eng::Component {
 public:
  eng::Ref<eng::CanvasGroup> hidden;

 protected:
  void OnEnable() override { Show(false); }
  void OnDisable() override { Show(true); }

 private:
  void Show(bool shown) {
    if (eng::CanvasGroup* group = hidden.get()) {
      group->alpha = shown ? 1.0f : 0.0f;
      group->blocksRaycasts = shown;
    }
  }
};

// Makes `button` a purchase button for `item`: the price at its right end,
// the shared loading overlay over the lobby while the purchase runs, and the
// outcome shown by the lobby's store panel.
void BindPurchaseButton(eng::Button* button, IAPManager::ItemID item, eng::Ref<LobbyState> screen) {
  eng::GameObject* object = &button->gameObject();
  eng::TextLabel* price = PriceTag(object, "Price", kStoreRowWidth, ui::kAccent, ui::kInk);
  // The handler subscribes to its item's outcomes when it wakes, so its
  // fields go in while its object is held inactive.
  const bool wasActive = object->activeSelf();
  object->SetActive(false);
  auto* purchase = object->AddComponent<IAPButtonHandler>();
  purchase->itemID = item;
  purchase->PriceLabel = price;
  purchase->LocalizationKey.clear();  // the price alone; the caption says what it buys
  if (LobbyState* lobby = screen.get()) purchase->LoadingScreenParent = lobby->LoadingScreenParent;
  purchase->OnPurchasedSuccess.AddPersistentListener(screen.get(), [screen] {
    if (LobbyState* lobby = screen.get()) lobby->OnPurchasedItemSuccess();
  });
  purchase->OnPurchasedFailed.AddPersistentListener(screen.get(), "OnPurchasedItemFail",
                                                    [screen](const std::any& error) {
                                                      if (LobbyState* lobby = screen.get()) {
                                                        lobby->OnPurchasedItemFail(ErrorText(error));
                                                      }
                                                    });
  eng::Ref<IAPButtonHandler> handler(purchase);
  button->onClick.AddPersistentListener(purchase, [handler] {
    if (IAPButtonHandler* h = handler.get()) h->OnPurchaseItem();
  });
  object->SetActive(wasActive);
}

// A tile of the store card with a count the player holds: its icon, its
// caption and the number; returns the number's label.
eng::TextLabel* CountTile(eng::GameObject* card, const std::string& name, const char* captionKey, const char* icon,
                          float x) {
  eng::GameObject* tile = &ui::Panel(card, name + "Tile", {x, 380}, {400, 180}, kStoreTile)->gameObject();
  auto* art = ui::Box(tile, "Icon", {-130, 0}, {92, 92})->AddComponent<eng::VectorGraphic>();
  art->path = icon;
  ui::Label(tile, "Caption", LocalizationManager::getLocalization(captionKey), {75, 42}, {240, 50},
            ui::type::kCaption, TextAnchor::MiddleLeft);
  eng::TextLabel* count =
      ui::Label(tile, name, "0", {75, -22}, {240, 90}, ui::type::kTitle, TextAnchor::MiddleLeft);
  count->font = "Display";  // digits only
  return count;
}

eng::GameObject* MakePage(eng::GameObject* parent, const char* name) {
  eng::GameObject* page = ui::Box(parent, name, {0, 560}, {1080, 300});
  page->AddComponent<eng::CanvasGroup>();
  page->SetActive(false);
  return page;
}

// Three soft glows breathe in turn behind the chat and the store button. Slow
// and drawn in steps (see LobbyBgGlow), so an idle lobby redraws a glow a
// few times a second instead of the whole screen every frame.
void BuildBackground(eng::GameObject* root) {
  eng::Image* backdrop = ui::Panel(root, "Backdrop", {0, 0}, {1080, 1920}, kBackground);
  ui::Stretch(&backdrop->gameObject());
  auto* animator = root->AddComponent<LobbyBgAnimator>();
  struct Glow {
    Vec2 centre;
    eng::Rgba8 colour;
  };
  const Glow glows[] = {{{330, -10}, {242, 115, 217, 255}},
                        {{-330, -400}, {150, 110, 255, 255}},
                        {{280, -780}, {255, 120, 170, 255}}};
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* object = ui::Box(root, "Glow" + std::to_string(i), glows[i].centre, {kGlowSize, kGlowSize});
    auto* glow = object->AddComponent<LobbyBgGlow>();
    glow->color = eng::Color{1, 1, 1, kGlowStrength};
    glow->style.kind = eng::ShapeStyle::Kind::Ellipse;
    glow->style.fill = eng::ShapeStyle::Fill::Radial;
    glow->style.color = glows[i].colour;
    glow->style.color2 = eng::Rgba8{glows[i].colour.r, glows[i].colour.g, glows[i].colour.b, 0};
    glow->alphaStep = kGlowStrength / kGlowSteps;
    auto* group = object->AddComponent<eng::CanvasGroup>();
    group->blocksRaycasts = false;
    LobbyBgObject entry;
    entry.imageCanvas = group;
    entry.delay = kGlowBreath * static_cast<float>(i) / 3;
    entry.duration = kGlowBreath;
    entry.loopCurve = eng::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    animator->AnimatedRadials.push_back(entry);
  }
}

}  // namespace

void RegisterChatTemplates() {
  eng::Resources::RegisterPrefab(LobbyState::ChatPrefabPaths[0], [](eng::World&, eng::GameObject* parent) {
    return BuildBubble(parent, ChatSide::Right);
  });
  eng::Resources::RegisterPrefab(LobbyState::ChatPrefabPaths[1], [](eng::World&, eng::GameObject* parent) {
    return BuildBubble(parent, ChatSide::Left);
  });
}

void RegisterLobbyScene() {
  eng::SceneRegistry::Register("Lobby", [](eng::Scene& scene) {
    ui::ScreenRoot root = ui::MakeScreenRoot(scene, "Lobby");
    auto* state = root.object->AddComponent<LobbyState>();
    state->StateName = "Lobby";
    state->UICanvas = root.canvas;
    state->UICanvasGroup = root.group;
    state->CameraColor = kBackground;
    state->LoadingScreenParent = root.object;
    state->SpriteList = Portraits();
    root.object->AddComponent<ShowEventPinger>();
    const eng::Ref<LobbyState> screen(state);
    BuildBackground(root.object);

    // The chat column, under the header so scrolled bubbles pass beneath it.
    eng::GameObject* chatArea = ui::Box(root.object, "ChatArea", {0, -235}, {1080, 1210});
    eng::Ref<eng::CanvasGroup> chatGroup(chatArea->AddComponent<eng::CanvasGroup>());
    eng::GameObject* column = chatArea->CreateChild("ChatParent");
    column->rectTransform().SetAnchorMin({0.5f, 1});
    column->rectTransform().SetAnchorMax({0.5f, 1});
    column->rectTransform().SetPivot({0.5f, 1});
    column->rectTransform().SetSizeDelta({kBubbleWidth, 10});
    state->ChatParent = column;

    eng::Image* header = ui::Panel(root.object, "Header", {0, 610}, {1080, 700}, kBackground);
    header->rectTransform().SetAnchorMin({0, 1});
    header->rectTransform().SetAnchorMax({1, 1});
    header->rectTransform().SetPivot({0.5f, 1});
    header->rectTransform().SetSizeDelta({0, 590});
    header->rectTransform().SetAnchoredPosition({0, 0});
    eng::GameObject* top = &header->gameObject();
    state->PlayerOneUsername = ui::Label(top, "Username", "@player", {-250, -80}, {520, 80}, 44,
                                         TextAnchor::MiddleLeft, ui::kAccent);
    state->PlayersRemaing = ui::Label(top, "Players", "#0", {300, -60}, {400, 70}, 48, TextAnchor::MiddleRight);
    ui::Label(top, "PlayersCaption", L::getLocalization("lobby_players"), {300, -115}, {400, 50}, 30,
              TextAnchor::MiddleRight);
    for (eng::GameObject* child : {top}) {
      for (int i = 0; i < child->childCount(); ++i) {
        child->child(i)->rectTransform().SetAnchorMin({0.5f, 1});
        child->child(i)->rectTransform().SetAnchorMax({0.5f, 1});
      }
    }

    eng::GameObject* mainPage = MakePage(root.object, "MainEventPage");
    ui::Label(mainPage, "Title", L::getLocalization("lobby_title"), {0, 70}, {1000, 100}, 64,
              TextAnchor::MiddleCenter, ui::kAccent);
    ui::Label(mainPage, "StartsIn", L::getLocalization("lobby_starts_in"), {0, -10}, {1000, 60}, 36);
    eng::TextLabel* mainTimer = ui::Label(mainPage, "Timer", "", {0, -90}, {1000, 120}, 96);
    mainTimer->font = "Display";  // digits and colons
    auto* countdown = mainPage->AddComponent<EventTimerHandler>();
    countdown->TimerLabel = mainTimer;
    countdown->TimerFormat = "hh\\:mm\\:ss";
    countdown->MonoSpacing = 46;  // the display face's digit advance at this size
    countdown->AddThreshold(0, Call(screen, &LobbyState::MoveToNextState));

    eng::GameObject* battlePage = MakePage(root.object, "BattlePage");
    ui::Label(battlePage, "Title", L::getLocalization("lobby_battle_title"), {0, 40}, {1000, 90}, 56,
              TextAnchor::MiddleCenter, ui::kAccent);
    eng::TextLabel* battleTimer =
        ui::Label(battlePage, "Timer", "0:04", {0, -80}, {1000, 180}, ui::type::kHero);
    battleTimer->font = "Display";
    state->Pages = {mainPage, battlePage};
    state->Timers = {mainTimer, battleTimer};

    ui::MakeButton(root.object, "StoreBtn", L::getLocalization("lobby_store_button"), {0, -880}, {600, 110},
                   ui::kAccent, Call(screen, &LobbyState::OpenStore));

    // The store panel: an opaque card, and a clear layer under it that holds
    // the lobby's presses until the card is closed. The lobby around the card
    // is not dimmed: what shows there stays readable.
    eng::GameObject* panel = root.object->CreateChild("StorePanel");
    ui::Stretch(panel);
    panel->AddComponent<eng::CoversOnPurpose>();
    panel->AddComponent<eng::Image>()->color = eng::Color{0, 0, 0, 0};
    panel->AddComponent<HideWhileShown>()->hidden = chatGroup;
    state->StoreUI = panel;
    eng::Image* cardImage = ui::Panel(panel, "Card", {0, -80}, {960, 1300}, kStoreCard);
    if (auto* shape = dynamic_cast<eng::ShapeImage*>(cardImage)) {
      shape->style.borderWidth = 4;
      shape->style.borderColor = kStoreCardEdge;
    }
    eng::GameObject* card = &cardImage->gameObject();
    ui::Label(card, "Title", L::getLocalization("lobby_store_title"), {0, 550}, {880, 100}, ui::type::kTitle,
              TextAnchor::MiddleCenter, ui::kAccent);
    state->LivesCount = CountTile(card, "Lives", "lobby_lives", "Art/lives.svg", -220);
    state->PtsCount = CountTile(card, "Cookies", "lobby_cookies", "Art/cookie.svg", 220);
    // The three purchase buttons for money: one, two or three lives.
    const char* captions[] = {"lobby_iap_1", "lobby_iap_2", "lobby_iap_3"};
    const IAPManager::ItemID items[] = {IAPManager::ItemID::Consumable_1_Life, IAPManager::ItemID::Consumable_2_Lives,
                                        IAPManager::ItemID::Consumable_3_Lives};
    for (int i = 0; i < 3; ++i) {
      eng::Button* button = StoreRow(card, "IAPBtn" + std::to_string(i), L::getLocalization(captions[i]),
                                     190 - 140.0f * static_cast<float>(i), ui::kPaper, nullptr);
      BindPurchaseButton(button, items[i], screen);
      auto* dim = button->gameObject().AddComponent<DimWhenOff>();
      dim->button = button;
      dim->group = button->gameObject().AddComponent<eng::CanvasGroup>();
      state->IAPItemBtns.emplace_back(button);
    }
    eng::Button* cookies = StoreRow(card, "CookieBtn", L::getLocalization("lobby_buy_with_cookies"), -250,
                                    ui::kAccent, Call(screen, &LobbyState::AttemptPurchaseWithCookies));
    state->IAPItemBtns.emplace_back(cookies);
    state->PtsBtn = cookies->gameObject().AddComponent<eng::CanvasGroup>();
    state->PtsAmount = PriceTag(&cookies->gameObject(), "CookiePrice", kStoreRowWidth, ui::kInk, ui::kPaper);
    state->PtsAmount->text = "300";
    state->StoreFailedLabel = ui::Label(card, "StoreFailed", "", {0, -400}, {880, 80}, ui::type::kCaption,
                                        TextAnchor::MiddleCenter, ui::kError);
    ui::MakeButton(card, "CloseBtn", L::getLocalization("lobby_close"), {-225, -550}, {410, 110}, ui::kPaper,
                   Call(screen, &LobbyState::CloseStore));
    state->StoreScreenBtn = ui::MakeButton(card, "StoreScreenBtn", L::getLocalization("lobby_store_screen"),
                                           {225, -550}, {410, 110}, ui::kAccent,
                                           Call(screen, &LobbyState::OpenStoreScreen));
    panel->SetActive(false);
  });
}
