// Scene builders of the main menu, the rules pages and the stats screen.
#include "screens/menu_scenes.h"

#include <functional>
#include <string>

#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/time/event_timer_handler.h"
#include "core/time/show_event_pinger.h"
#include "core/ui/show_status_notice.h"
#include "core/text/localization_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"
#include "gameplay/swipe_handler.h"
#include "screens/how_to_play.h"
#include "screens/main_menu_state.h"
#include "screens/screen_widgets.h"
#include "screens/stats_state.h"
#include "screens/ui_factory.h"
#include "engine/ui/control_look.h"
#include "engine/ui/shape.h"
#include "engine/ui/vector_image.h"
#include "store/pop_up_drawer.h"

namespace {


const eng::Color kPink{0.80f, 0.13f, 0.38f, 1};  // dark enough for white captions
// The menu's and the stats screen's bands carry gold titles, which need a deeper pink than white does.
const eng::Color kBand{0.66f, 0.09f, 0.31f, 1};
const eng::Color kNavy{0.09f, 0.11f, 0.27f, 1};
const eng::Color kBlue{0.16f, 0.38f, 0.88f, 1};
const eng::Color kGold{1.0f, 0.8f, 0.25f, 1};
const eng::Color kPanel{1, 1, 1, 0.12f};
// Screen pixels a finger must travel sideways to turn a rules page.
constexpr float kPageSwipe = 120;

// Places `o` by its centre, in canvas units from the parent's centre.
eng::GameObject* At(eng::GameObject* o, float x, float y, float w, float h) {
  auto& rt = o->rectTransform();
  rt.SetAnchorMin({0.5f, 0.5f});
  rt.SetAnchorMax({0.5f, 0.5f});
  rt.SetAnchoredPosition({x, y});
  rt.SetSizeDelta({w, h});
  return o;
}

eng::GameObject* Stretch(eng::GameObject* o, eng::Vec2 min = {0, 0}, eng::Vec2 max = {1, 1}) {
  auto& rt = o->rectTransform();
  rt.SetAnchorMin(min);
  rt.SetAnchorMax(max);
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
  return o;
}

eng::Image* Box(eng::GameObject* parent, const std::string& name, eng::Color color) {
  auto* image = parent->CreateChild(name)->AddComponent<eng::Image>();
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// A rounded card of `size` centred in its parent.
eng::Image* Card(eng::GameObject* parent, const std::string& name, eng::Color color, eng::Vec2 size) {
  eng::GameObject* o = At(parent->CreateChild(name), 0, 0, size.x, size.y);
  auto* card = o->AddComponent<eng::ShapeImage>();
  card->style.radius = 48;
  card->color = color;
  card->raycastTarget = false;
  return card;
}

// Our art, fitted into a square of `side` centred at (x, y).
eng::VectorGraphic* Picture(eng::GameObject* parent, const char* path, float x, float y, float side) {
  auto* art = At(parent->CreateChild("Picture"), x, y, side, side)->AddComponent<eng::VectorGraphic>();
  art->path = path;
  return art;
}

eng::TextLabel* Text(eng::GameObject* parent, const std::string& name, const std::string& text, float size,
                     float x, float y, float w, float h, eng::Color color = eng::Color::White(),
                     eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  eng::GameObject* o = At(parent->CreateChild(name), x, y, w, h);
  auto* label = o->AddComponent<eng::TextLabel>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = align;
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
  eng::Image* image = ui::RoundedButtonImage(o, {w, h}, color);
  auto* button = o->AddComponent<eng::Button>();
  button->targetGraphic = image;
  button->onClick.AddPersistentListener(owner, std::move(onClick));
  o->AddComponent<eng::PressPunch>()->control = button;
  auto* label = Text(o, "Label", text, fontSize, 0, 0, w - 20, h - 10, ui::ReadableOn(color));
  label->font = "Display";  // captions in capitals; others fall back to the body face
  return {button, label};
}

// A label or button whose text is a term and follows every language change.
eng::TextLabel* LText(eng::GameObject* parent, const std::string& name, const char* term, float size, float x, float y,
                      float w, float h, eng::Color color = eng::Color::White(),
                      eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  return ui::Localized(Text(parent, name, "", size, x, y, w, h, color, align), term);
}

BuiltButton LBtn(eng::GameObject* parent, const std::string& name, const char* term, float x, float y, float w, float h,
                 eng::Color color, const eng::Object* owner, std::function<void()> onClick, float fontSize = 48) {
  BuiltButton built = Btn(parent, name, "", x, y, w, h, color, owner, std::move(onClick), fontSize);
  ui::Localized(built.label, term);
  return built;
}

// A screen's root: its canvas, its canvas group and the screen component.
template <class T>
T* ScreenRoot(eng::Scene& scene, const char* name, eng::Color background) {
  eng::GameObject* root = scene.CreateRoot(name);
  auto* canvas = root->AddComponent<eng::Canvas>();
  auto* group = root->AddComponent<eng::CanvasGroup>();
  auto* screen = root->AddComponent<T>();
  screen->StateName = name;
  screen->UICanvas = canvas;
  screen->UICanvasGroup = group;
  screen->CameraColor = background;
  return screen;
}

void BuildMainMenu(eng::Scene& scene) {
  eng::GameObject* root = scene.CreateRoot("MainMenu");
  auto* canvas = root->AddComponent<eng::Canvas>();
  auto* menu = root->AddComponent<MainMenuState>();
  menu->StateName = "MainMenu";
  menu->UICanvas = canvas;
  menu->CameraColor = kNavy;

  // The background: the support picture behind, the band over it.
  auto* support = Box(root, "SupportImage", kBlue);
  Stretch(&support->gameObject());
  auto* band = Box(root, "MenuBand", kBand);
  Stretch(&band->gameObject(), {0, 0.55f}, {1, 0.9f});
  auto* bg = root->AddComponent<MainMenuBgAnimator>();
  bg->MainImage = band;
  bg->MainImageTransform = &band->gameObject();
  bg->SupportImage = support;
  bg->DefaultBgColor = kBand;
  bg->PromoBgColor = kNavy;
  bg->BlueBgColor = kBlue;
  bg->ShownImage = eng::Color(0.16f, 0.2f, 0.45f, 1);
  bg->HiddenImage = eng::Color(0.16f, 0.2f, 0.45f, 0);
  menu->MenuBgAnimatior = bg;

  // Prize, cookies and lives.
  eng::GameObject* info = Stretch(root->CreateChild("PlayerInfo"));
  menu->PlayerInfoCanvas = info->AddComponent<eng::CanvasGroup>();
  // All of it on the band, which runs from 96 to 768 units above the centre.
  LText(info, "PrizeTitle", "scene_grand_prize", 44, 0, 715, 900, 60, kGold)->font = "Display";
  // The show status is polled here too, so the menu refreshes itself once
  // the backend answers; the notice says so while it does not.
  root->AddComponent<ShowEventPinger>();
  auto* notice = root->AddComponent<ShowStatusNotice>();
  notice->NoticeLabel = Text(root, "ShowStatusNotice", "", 34, 0, 900, 1000, 50);
  menu->GrandPrizeLabel = Text(info, "GrandPrize", "$0", 110, 0, 615, 900, 140);
  menu->GrandPrizeLabel->font = "Display";
  LText(info, "CookiesTitle", "scene_cookies", 36, -260, 505, 400, 50)->font = "Display";
  Picture(info, "Art/cookie.svg", -345, 505, 60);
  menu->CookeLabel = Text(info, "Cookies", "0", 64, -260, 440, 400, 80);
  menu->CookeLabel->font = "Display";
  LText(info, "LivesTitle", "scene_lives", 36, 260, 505, 400, 50)->font = "Display";
  Picture(info, "Art/lives.svg", 190, 505, 60);
  menu->LivesLabel = Text(info, "Lives", "0", 64, 260, 440, 400, 80);
  menu->LivesLabel->font = "Display";

  eng::Ref<MainMenuState> self(menu);
  auto call = [self](void (MainMenuState::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };

  // The home page.
  eng::GameObject* home = Stretch(root->CreateChild("HomePage"));
  home->AddComponent<eng::CanvasGroup>();
  menu->HubMsgLabel = Text(home, "HubMessage", "", 44, 0, 320, 960, 140);
  menu->InLabel = Text(home, "InLabel", "", 52, 0, 210, 960, 70);  // white: gold is too faint on the band
  menu->EventLabel = Text(home, "EventLabel", "", 40, 0, 145, 960, 60);
  // The menu only shows or hides this label; the time left to the show is
  // written by a clock on it.
  auto* showClock = menu->EventLabel->gameObject().AddComponent<EventTimerHandler>();
  showClock->TimerLabel = menu->EventLabel;
  showClock->TimerFormat = "dd\\:hh\\:mm\\:ss";
  // Clear of the band's lower edge.
  auto toShow = LBtn(home, "ContinueToEvent", "scene_go_to_show", 0, -5, 760, 130, kGold, menu,
                     call(&MainMenuState::ContinueToEvent), 56);
  ui::DropShadowUnder(&toShow.button->gameObject(), look::Lift::Button);
  eng::GameObject* hand = Stretch(home->CreateChild("HandButtons"));
  menu->HandBtnCanvas = hand->AddComponent<eng::CanvasGroup>();
  auto battle = Btn(hand, "BattleMode", "", -250, -200, 440, 200, kBlue, menu, call(&MainMenuState::GoToBattleMode), 40);
  ui::DropShadowUnder(&battle.button->gameObject(), look::Lift::Button);
  menu->BattleModeBtn = battle.button;
  menu->BattleModeSubtext = battle.label;
  // The store returns to the menu, its default.
  auto store = Btn(hand, "StoreMode", "", 250, -200, 440, 200, kBlue, menu, [] {
    StateManager::LoadState(StateID::Store, nullptr);
  }, 40);
  ui::DropShadowUnder(&store.button->gameObject(), look::Lift::Button);
  menu->StoreModeBtn = store.button;
  menu->StoreModeSubtext = store.label;
  auto promoBtn =
      LBtn(hand, "ShowPromo", "scene_promo_codes", 0, -420, 760, 130, kPink, menu, call(&MainMenuState::ShowPage_PromoAndShare));
  ui::DropShadowUnder(&promoBtn.button->gameObject(), look::Lift::Button);
  // The rules, in full, from the menu.
  LBtn(hand, "HowToPlay", "scene_how_to_play", -195, -580, 370, 110, kPanel, menu, [] {
    StateManager::LoadState(StateID::HowToPlay, nullptr);
  });
  // Language, reminders, log-out and the account.
  LBtn(hand, "Settings", "scene_settings", 195, -580, 370, 110, kPanel, menu, [] {
    StateManager::LoadState(StateID::Settings, nullptr);
  });

  // The promo page.
  eng::GameObject* promo = Stretch(root->CreateChild("PromoAndShare"));
  promo->AddComponent<eng::CanvasGroup>();
  LText(promo, "PromoTitle", "scene_promo_title", 50, 0, 320, 960, 120, kGold);
  eng::GameObject* fieldObject = At(promo->CreateChild("PromoField"), 0, 180, 760, 120);
  auto* fieldBack = fieldObject->AddComponent<eng::ShapeImage>();
  fieldBack->style.radius = 24;
  fieldBack->style.borderWidth = 3;
  // The fill and the border in the style: the image's colour would dim both.
  fieldBack->style.color = {255, 255, 255, 31};
  fieldBack->style.borderColor = {255, 255, 255, 110};
  auto* field = fieldObject->AddComponent<eng::InputField>();
  field->targetGraphic = fieldBack;
  field->textComponent = Text(fieldObject, "Text", "", 56, 0, 0, 720, 110);
  field->placeholder = LText(fieldObject, "Placeholder", "scene_promo_placeholder", 56, 0, 0, 720, 110, {1, 1, 1, 0.65f});
  field->characterLimit = 24;
  auto* decor = fieldObject->AddComponent<eng::InputFieldDecor>();
  decor->field = field;
  decor->caretColor = eng::Color::White();
  decor->ringColor = kGold;
  decor->ringRadius = 24;
  menu->Promo_Code = field;
  auto submit = LBtn(promo, "Submit", "scene_submit", 0, 40, 500, 120, kPink, menu, call(&MainMenuState::SubmitPromoCode));
  ui::DropShadowUnder(&submit.button->gameObject(), look::Lift::Button);
  menu->PromoResult = Text(promo, "PromoResult", "", 44, 0, -60, 960, 80);
  LText(promo, "ShareTitle", "scene_share_your_code", 48, 0, -190, 960, 70, kGold);
  auto wide = LBtn(promo, "ShareWide", "scene_wide_image", -250, -320, 440, 130, kBlue, menu,
                   call(&MainMenuState::SharePromoCodeTwitter), 40);
  ui::DropShadowUnder(&wide.button->gameObject(), look::Lift::Button);
  auto square = LBtn(promo, "ShareSquare", "scene_square_image", 250, -320, 440, 130, kBlue, menu,
                     call(&MainMenuState::SharePromoCodeInstagram), 40);
  ui::DropShadowUnder(&square.button->gameObject(), look::Lift::Button);
  LBtn(promo, "Back", "scene_back", 0, -520, 500, 120, kPanel, menu, call(&MainMenuState::HandleBackBtn));
  menu->Pages = {home, promo};

  // The news ticker along the bottom of the home page, and the sponsor's
  // drawer over both pages, opened from its tab while ads are on.
  ui::NewsTickerStrip(home, -900, 80);
  const eng::Ref<PopUpDrawer> drawer(ui::SponsorDrawer(root, 900));
  LBtn(hand, "Sponsor", "scene_sponsor", 0, -730, 760, 100, kPanel, menu, [drawer] {
    if (PopUpDrawer* d = drawer.get()) d->ToggleDrawer();
  }, 40).button->gameObject().SetActive(PlayerDataManager::AdConfig.AdsEnabled);

  // The cover the screen fades away on entry and back on exit; it never
  // catches a press.
  eng::GameObject* cover = Stretch(root->CreateChild("Cover"));
  Box(cover, "Fill", kNavy)->gameObject().rectTransform().SetAnchorMax({1, 1});
  Stretch(cover->child(0));
  menu->UICanvasGroup = cover->AddComponent<eng::CanvasGroup>();
  menu->UICanvasGroup->blocksRaycasts = false;
  menu->UICanvasGroup->interactable = false;
}

void BuildHowToPlay(eng::Scene& scene) {
  auto* screen = ScreenRoot<HowToPlay>(scene, "HowToPlay", kNavy);
  eng::GameObject* root = &screen->gameObject();
  eng::Ref<HowToPlay> self(screen);
  auto call = [self](void (HowToPlay::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };
  screen->Motion.MoveInPos = {1080, 0, 0};
  screen->Motion.MoveOutPos = {-1080, 0, 0};
  // One picture a page: the finger held down, what to dodge and touch, the
  // prize, the reminder's bell (the lives heart stands for staying in).
  const char* kRulePictures[] = {"Art/finger.svg", "Art/bomb.svg", "Art/cookie.svg", "Art/lives.svg"};
  const char* keys[][3] = {{"instructions_screen_1_title", "instructions_screen_1_body", "instructions_button_next"},
                           {"instructions_screen_2_title", "instructions_screen_2_body", "instructions_button_next"},
                           {"instructions_screen_3_title", "", "instructions_button_next"},
                           {"instructions_screen_4_title", "instructions_screen_4_body", "instructions_button_done"}};
  int n = 0;
  for (const auto& k : keys) {
    eng::GameObject* page = Stretch(root->CreateChild("Rule" + std::to_string(n)));
    auto* item = page->AddComponent<RuleItem>();
    item->canvas = page->AddComponent<eng::CanvasGroup>();
    ui::DropShadowUnder(&Card(page, "Card", kPanel, {940, 1340})->gameObject());
    // The title may take two lines (Spanish does), so the picture sits clear under it.
    Picture(page, kRulePictures[n], 0, 340, 170);
    item->TitleLabel = Text(page, "Title", "", 68, 0, 545, 880, 170, kGold);
    item->DescriptionLabel = Text(page, "Body", "", 46, 0, 20, 860, 540);
    eng::Ref<RuleItem> itemRef(item);
    auto button = Btn(page, "Next", "", 0, -480, 600, 140, kPink, item, [itemRef] {
      if (itemRef) itemRef->OnClickedRuleBtn();
    });
    ui::DropShadowUnder(&button.button->gameObject(), look::Lift::Button);
    item->BtnLabel = button.label;
    item->TitleKey = k[0];
    item->DescriptionKey = k[1];
    item->BtnKey = k[2];
    if (n == 2) {
      screen->EventLabel = item->DescriptionLabel;
      screen->PrizeLabel = Text(page, "Prize", "$0", 96, 0, -300, 880, 120, kGold);
      screen->PrizeLabel->font = "Display";
    }
    if (n == 3) {
      auto notify = LBtn(page, "Notify", "scene_remind_me", 0, -300, 600, 120, kBlue, screen,
                         call(&HowToPlay::OpenNotificationPrompt));
      ui::DropShadowUnder(&notify.button->gameObject(), look::Lift::Button);
    }
    screen->RulesItems.push_back(item);
    ++n;
  }
  // Every mode has a way on: past the last page (which leaves no page shown)
  // this button takes the player to where the rules lead; the exit button
  // only shows in the full mode.
  auto onward = LBtn(root, "AfterLastPage", "instructions_button_continue", 0, -480, 600, 140, kPink, screen,
                     call(&HowToPlay::ContinueToNextRule));
  ui::DropShadowUnder(&onward.button->gameObject(), look::Lift::Button);
  onward.button->gameObject().SetActive(false);
  screen->AfterLastPageBtn = &onward.button->gameObject();
  // Under the card: which page of how many, following every change.
  screen->Dots = PageDots::Build(root, screen->RulesItems, {0, -735}, eng::Color{1, 1, 1, 0.3f}, kGold);
  Btn(root, "Back", "<", -420, -850, 150, 120, kPanel, screen, call(&HowToPlay::PressedBackBtn), 60);
  auto close = Btn(root, "Close", "X", 420, 850, 130, 130, kPanel, screen, call(&HowToPlay::CloseHowToPlay), 60);
  screen->ExitBtns.push_back(&close.button->gameObject());
  // A swipe turns the page as the buttons do: left for the next, right for
  // the one before. Measured on release, so one swipe turns one page.
  auto* swipe = root->AddComponent<SwipeHandler>();
  swipe->DetectSwipeOnlyAfterRelease = true;
  swipe->SwipeThresold = kPageSwipe;
  swipe->SwipeLeftCallback.AddPersistentListener(screen, call(&HowToPlay::ContinueToNextRule));
  swipe->SwipeRightCallback.AddPersistentListener(screen, call(&HowToPlay::PressedBackBtn));
}

void BuildStats(eng::Scene& scene) {
  auto* screen = ScreenRoot<StatsState>(scene, "Stats", kNavy);
  eng::GameObject* root = &screen->gameObject();
  eng::Ref<StatsState> self(screen);
  auto call = [self](void (StatsState::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };
  Box(root, "Band", kBand)->gameObject().rectTransform().SetSizeDelta({1080, 420});
  root->child(0)->rectTransform().SetAnchoredPosition({0, 750});
  LText(root, "PrizeTitle", "scene_grand_prize", 44, 0, 860, 900, 60, kGold);
  screen->GrandPrizeText = Text(root, "GrandPrize", "$0", 110, 0, 760, 900, 140);
  LText(root, "StillInTitle", "scene_players_still_in", 36, -260, 620, 440, 50, kGold);
  screen->StillInText = Text(root, "StillIn", "#1", 60, -260, 560, 440, 80);
  LText(root, "ClockTitle", "scene_show_clock", 36, 260, 620, 440, 50, kGold);
  auto* clockLabel = Text(root, "Clock", "00:00:00:00", 60, 260, 560, 440, 80);
  auto* clock = root->AddComponent<MainEventTimer>();
  clock->TimerLabel = clockLabel;
  clock->TimerFormat = StatsState::TimerFormat;
  screen->EventTimer = clock;

  // Signed in: the player's own result and the share buttons.
  eng::GameObject* mine = Stretch(root->CreateChild("StatsBtn"));
  LText(mine, "TimeTitle", "scene_your_time", 40, 0, 400, 900, 60, kGold);
  screen->PlayerTime = Text(mine, "PlayerTime", "00:00:00:00", 90, 0, 310, 900, 110);
  LText(mine, "RankTitle", "scene_your_rank", 40, 0, 190, 900, 60, kGold);
  screen->PlayerRank = Text(mine, "PlayerRank", "#1", 90, 0, 100, 900, 110);
  screen->TotalPlayers = Text(mine, "TotalPlayers", "OUT OF 1 PLAYERS", 40, 0, 20, 900, 60);
  LBtn(mine, "ShareSquare", "scene_share_square", -250, -120, 440, 130, kBlue, screen, call(&StatsState::ShareInstagram), 40);
  LBtn(mine, "ShareTall", "scene_share_tall", 250, -120, 440, 130, kBlue, screen, call(&StatsState::ShareTwitter), 40);
  screen->StatsBtn = mine;
  // Why a player with lives left is out: no finger on the grid at the countdown's end.
  screen->OutAtCountdownText = LText(mine, "OutAtCountdown", "stats_out_at_countdown", 34, 0, -230, 960, 50, kGold);

  // Signed out: an invitation instead.
  eng::GameObject* none = Stretch(root->CreateChild("NoAuthObj"));
  LText(none, "Invite", "scene_sign_up_next_show", 52, 0, 250, 900, 300);
  screen->NoAuthObj = none;

  auto social = [&](eng::GameObject* parent, int i, std::vector<StatsState::SocialUIData>& list, float y) {
    auto b = Btn(parent, "Social" + std::to_string(i), "", i == 0 ? -250.0f : 250.0f, y, 440, 120, kPanel, screen,
                 i == 0 ? call(&StatsState::ClickOnBtn_1) : call(&StatsState::ClickOnBtn_2), 40);
    list.push_back({b.button, nullptr, b.label});
  };
  for (int i = 0; i < 2; ++i) social(mine, i, screen->SocialUI, -400);
  for (int i = 0; i < 2; ++i) social(none, i, screen->NoAuthSocialUI, -400);
  LText(root, "WatchTitle", "scene_watch_the_show", 40, 0, -300, 900, 60, kGold);

  // The way on, signed in or not: to the lobby or the menu once the next show
  // opens, or a line saying why the player stays.
  LBtn(root, "CheckShow", "scene_stats_check_show", 0, -620, 600, 130, kPink, screen,
       call(&StatsState::CheckShowStatus));
  screen->ShowStatusNotice = Text(root, "ShowStatusNotice", "", 38, 0, -750, 980, 70);
}

}  // namespace

void RegisterMenuScenes() {
  eng::SceneRegistry::Register("MainMenu", BuildMainMenu);
  eng::SceneRegistry::Register("HowToPlay", BuildHowToPlay);
  eng::SceneRegistry::Register("Stats", BuildStats);
}
