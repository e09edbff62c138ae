// The game-over panel's content on the 1080 by 1920 game canvas: a dimmed
// backdrop, a shaded card in the middle with the pages of each kind of
// panel, and confetti for a win.
#include "gameplay/game_over_panel_builder.h"

#include <string>
#include <vector>

#include "core/app/state_manager.h"
#include "core/text/localization_manager.h"
#include "core/time/timer_handler.h"
#include "core/ui/button_look.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/control_look.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_burst.h"
#include "engine/ui/shape.h"
#include "engine/ui/vector_image.h"

namespace {

constexpr float kCardWidth = 900;
constexpr float kCardHeight = 1160;
constexpr float kInnerWidth = kCardWidth - 80;
constexpr float kButtonWidth = 660;
constexpr float kButtonHeight = 150;
constexpr float kTitleSize = 96;
constexpr float kWinTitleSize = 120;
constexpr float kCaptionSize = 40;
constexpr float kMessageSize = 40;
constexpr float kCountDownSize = 150;
constexpr float kPrizeSize = 150;
constexpr float kCookiesSize = 88;
constexpr float kButtonLabelSize = 56;
constexpr float kPriceLabelSize = 36;
constexpr float kFailureSize = 34;
constexpr float kCardRadius = 56;
constexpr float kWellRadius = 40;
// The display face's digits, set on a fixed advance so the countdown does
// not jiggle as it runs (canvas units at kCountDownSize).
constexpr int kCountDownDigitAdvance = 66;
// Opaque once faded in: the page replaces the play field, whose labels
// would otherwise read dimmed through it.
const eng::Color kBackdropColor{0.03f, 0.02f, 0.08f, 1};
const eng::Color kGold{0.98f, 0.78f, 0.20f, 1};
const eng::Color kBuyBackColor{0.98f, 0.73f, 0.16f, 1};
const eng::Color kQuietButtonColor{0.33f, 0.29f, 0.52f, 1};
const eng::Color kDarkText{0.10f, 0.08f, 0.16f, 1};
const eng::Color kSoftText{0.90f, 0.88f, 1.0f, 1};
const eng::Color kFailureColor{1.0f, 0.62f, 0.62f, 1};
const eng::Rgba8 kCardTop{64, 36, 118, 255};
const eng::Rgba8 kCardBottom{26, 17, 58, 255};
const eng::Rgba8 kCardEdge{255, 255, 255, 40};
const eng::Rgba8 kWellColor{12, 8, 30, 150};
// The celebration's confetti: one burst per colour.
const eng::Color kConfetti[] = {{0.98f, 0.78f, 0.20f, 1}, {0.93f, 0.27f, 0.51f, 1}, {0.30f, 0.78f, 0.98f, 1},
                                {0.45f, 0.90f, 0.45f, 1}, {1, 1, 1, 1}};
constexpr int kConfettiPerColour = 22;
// The cookie labels' <sprite> pictures by index: the bonus, then the cookie.
// They are drawn as part of the text, so their darkest parts (the chips) are
// kept light enough to read on the dark well like the digits beside them.
const std::vector<std::string> kCookieSprites{"Art/bonus_cookie.svg", "Art/cookie_count.svg"};

// A box of `size` whose centre sits `y` below the top of its parent.
void PlaceFromTop(eng::GameObject* object, eng::Vec2 size, float y) {
  eng::RectTransform& rect = object->rectTransform();
  rect.SetAnchorMin({0.5f, 1});
  rect.SetAnchorMax({0.5f, 1});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition({0, -y});
}

eng::TextLabel* AddLabel(eng::GameObject* parent, const char* name, std::string text, float size, float y,
                         float height, eng::Color color = kSoftText, bool display = false) {
  eng::GameObject* object = parent->CreateChild(name);
  PlaceFromTop(object, {kInnerWidth, height}, y);
  auto* label = object->AddComponent<eng::TextLabel>();
  label->text = std::move(text);
  label->fontSize = size;
  label->alignment = eng::TextAnchor::MiddleCenter;
  label->color = color;
  label->raycastTarget = false;
  // Titles, captions and numbers are in capitals: the display face; a text
  // with small letters falls back to the body face by itself.
  if (display) label->font = "Display";
  return label;
}

eng::TextLabel* AddTermLabel(eng::GameObject* parent, const char* name, const char* term, float size, float y,
                             float height, eng::Color color = kSoftText, bool display = false) {
  return AddLabel(parent, name, LocalizationManager::getLocalization(term), size, y, height, color, display);
}

// A rounded, shaded shape of `size` at `y` from the top; never catches a press.
eng::Shape* AddShape(eng::GameObject* parent, const char* name, eng::Vec2 size, float y, const eng::ShapeStyle& style) {
  eng::GameObject* object = parent->CreateChild(name);
  PlaceFromTop(object, size, y);
  auto* shape = object->AddComponent<eng::Shape>();
  shape->style = style;
  shape->raycastTarget = false;
  return shape;
}

// The darker well a number sits in (the countdown, the cookies).
void AddWell(eng::GameObject* parent, eng::Vec2 size, float y) {
  eng::ShapeStyle style;
  style.radius = kWellRadius;
  style.color = kWellColor;
  style.borderWidth = 2;
  style.borderColor = kCardEdge;
  AddShape(parent, "Well", size, y, style);
}

void AddArt(eng::GameObject* parent, const char* path, float side, float y) {
  eng::GameObject* object = parent->CreateChild("Art");
  PlaceFromTop(object, {side, side}, y);
  object->AddComponent<eng::VectorGraphic>()->path = path;
}

eng::Button* AddButton(eng::GameObject* parent, const char* name, const char* term, eng::Color color, float y) {
  eng::GameObject* object = parent->CreateChild(name);
  PlaceFromTop(object, {kButtonWidth, kButtonHeight}, y);
  eng::Image* image = look::RoundedButtonImage(object, {kButtonWidth, kButtonHeight}, color);
  auto* button = object->AddComponent<eng::Button>();
  button->targetGraphic = image;
  object->AddComponent<eng::PressPunch>()->control = button;
  eng::GameObject* labelObject = object->CreateChild("Label");
  labelObject->rectTransform().StretchToParent(20, 0, 20, 0);
  auto* label = labelObject->AddComponent<eng::TextLabel>();
  label->text = LocalizationManager::getLocalization(term);
  label->fontSize = kButtonLabelSize;
  label->alignment = eng::TextAnchor::MiddleCenter;
  label->color = look::ReadableOn(color, kDarkText);
  label->font = "Display";
  label->raycastTarget = false;
  return button;
}

// The cookie count in its well, with the cookie and bonus pictures.
eng::TextLabel* AddCookies(eng::GameObject* page, float y) {
  AddWell(page, {720, 170}, y);
  eng::TextLabel* label = AddLabel(page, "Cookies", "", kCookiesSize, y, 150, eng::Color::White(), true);
  label->spriteArt = kCookieSprites;
  return label;
}

// Confetti over the page, from just above `y`: played by the handler once a
// win has fully appeared, each burst ends by itself and stays for the next.
void AddCelebration(eng::GameObject* page, GameOverHandler* handler, float y) {
  eng::GameObject* origin = page->CreateChild("Celebration");
  PlaceFromTop(origin, {0, 0}, y);
  int n = 0;
  for (const eng::Color& colour : kConfetti) {
    auto* burst = origin->CreateChild("Confetti" + std::to_string(n++))->AddComponent<eng::ParticleBurst>();
    burst->count = kConfettiPerColour;
    burst->color = colour;
    burst->size = 18;
    burst->speed = 1400;
    burst->speedJitter = 0.75f;
    burst->sizeJitter = 0.4f;
    burst->spin = 540;
    burst->drift = {0, 350};
    burst->holdShare = 0.6f;
    burst->gravity = {0, -1500};
    burst->lifetime = 1.8f;
    burst->playOnStart = false;
    burst->destroyWhenDone = false;
    handler->WinCelebration.emplace_back(burst);
  }
}

eng::GameObject* AddPage(eng::GameObject* card, const char* name, GameOverHandler* handler) {
  eng::GameObject* page = card->CreateChild(name);
  page->rectTransform().StretchToParent();
  page->SetActive(false);
  handler->GameOverPages.emplace_back(page);
  return page;
}

void BuildMainEventPages(eng::GameObject* card, GameOverHandler* handler, GameOverPanelParts& parts) {
  // Top to bottom, each row clear of the next: the price sits between the
  // buy-back and "NO THANKS", never under either.
  eng::GameObject* buyIn = AddPage(card, "BuyInPage", handler);
  AddArt(buyIn, "Art/heart_lost.svg", 130, 105);
  AddTermLabel(buyIn, "Title", "gameover_buyin_title", kTitleSize, 230, 120, kGold, true);
  AddTermLabel(buyIn, "Message", "gameover_buyin_message", kMessageSize, 360, 130);
  AddWell(buyIn, {600, 250}, 560);
  AddTermLabel(buyIn, "CountDownCaption", "gameover_buyin_timer", kCaptionSize - 6, 475, 56);
  eng::TextLabel* countDownLabel = AddLabel(buyIn, "CountDown", "", kCountDownSize, 590, 160, eng::Color::White(), true);
  auto* timer = countDownLabel->gameObject().AddComponent<TimerHandler>();
  timer->TimerFeedbackTMPLabel = countDownLabel;
  timer->MonoSpacing = kCountDownDigitAdvance;
  timer->SplitOnColins = true;
  timer->TimerFormat = "mm\\:ss";
  handler->CountDownTimer = timer;
  // Why the last buy-back failed; empty and hidden until one does.
  eng::TextLabel* failure = AddLabel(buyIn, "BuyBackFailure", "", kFailureSize, 720, 60, kFailureColor);
  failure->gameObject().SetActive(false);
  handler->BuyBackFailureLabel = failure;

  eng::Button* buyBack = AddButton(buyIn, "BuyBackBtn", "gameover_buyback", kBuyBackColor, 830);
  eng::Ref<GameOverHandler> target(handler);
  buyBack->onClick.AddPersistentListener(handler, [target] {
    if (target) target->BuyBackIn();
  });
  // Filled in with the revive's price by the store's builder.
  eng::TextLabel* price = AddLabel(buyIn, "BuyBackPrice", "", kPriceLabelSize, 935, 50, kGold);
  parts.buyBackButton = &buyBack->gameObject();
  parts.buyBackPrice = price;
  parts.admitDefeatButton = AddButton(buyIn, "AdmitDefeatBtn", "gameover_admit_defeat", kQuietButtonColor, 1055);

  eng::GameObject* winner = AddPage(card, "ContestWinnerPage", handler);
  AddArt(winner, "Art/trophy.svg", 200, 150);
  AddTermLabel(winner, "Title", "gameover_contest_winner_title", kWinTitleSize, 320, 140, kGold, true);
  AddTermLabel(winner, "PrizeCaption", "scene_grand_prize", kCaptionSize, 412, 56, kSoftText, true);
  AddWell(winner, {720, 200}, 552);
  handler->GrandPrizeText = AddLabel(winner, "GrandPrize", "", kPrizeSize, 552, 180, eng::Color::White(), true);
  AddTermLabel(winner, "Message", "gameover_contest_winner_message", kMessageSize, 775, 170);
  // A winner is not eliminated, so nothing else moves them on: the results
  // are one press away.
  eng::Button* toStats = AddButton(winner, "ResultsBtn", "gameover_contest_winner_stats", kBuyBackColor, 1000);
  toStats->onClick.AddPersistentListener(handler, [] { StateManager::LoadState(StateID::Stats, nullptr); });
  AddCelebration(winner, handler, 150);
}

void BuildBattlePages(eng::GameObject* card, GameOverHandler* handler, GameOverPanelParts& parts) {
  eng::GameObject* loser = AddPage(card, "LoserPage", handler);
  AddArt(loser, "Art/heart_lost.svg", 170, 170);
  AddTermLabel(loser, "Title", "battle_losertitle", kTitleSize, 350, 130, eng::Color::White(), true);
  AddTermLabel(loser, "CookiesCaption", "scene_cookies", kCaptionSize, 500, 56, kGold, true);
  handler->CookiesValueLose = AddCookies(loser, 620);
  eng::Button* loserContinue = AddButton(loser, "ContinueBtn", "battle_continue", kQuietButtonColor, 1000);

  eng::GameObject* winner = AddPage(card, "WinnerPage", handler);
  AddArt(winner, "Art/trophy.svg", 190, 140);
  handler->WinTieTitle =
      AddTermLabel(winner, "Title", "battle_winnertitle", kTitleSize, 305, 130, kGold, true);
  AddTermLabel(winner, "PrizeCaption", "battle_prize", kCaptionSize, 410, 56, kSoftText, true);
  handler->PointsWonText = AddLabel(winner, "PointsWon", "", kPrizeSize, 515, 170, kGold, true);
  handler->CookiesValueWin = AddCookies(winner, 720);
  eng::Button* winnerContinue = AddButton(winner, "ContinueBtn", "battle_continue", kBuyBackColor, 1000);
  // One action for both pages: the screen binds the loser page's button and
  // the winner page's button forwards to it.
  eng::Ref<eng::Button> forward(loserContinue);
  winnerContinue->onClick.AddPersistentListener(loserContinue, [forward] {
    if (forward) forward->onClick.Invoke();
  });
  parts.continueButton = loserContinue;
  AddCelebration(winner, handler, 140);
}

}  // namespace

GameOverHandler* BuildGameOverPanel(eng::GameObject* parent, GameOverPanelKind kind, GameOverPanelParts* parts) {
  GameOverPanelParts built;
  eng::GameObject* root = parent->CreateChild("GameOverPanel");
  root->rectTransform().StretchToParent();
  auto* handler = root->AddComponent<GameOverHandler>();
  built.root = root;

  eng::GameObject* ui = root->CreateChild("GameOverUI");
  ui->rectTransform().StretchToParent();
  handler->GameOverUI = ui;
  auto* group = ui->AddComponent<eng::CanvasGroup>();
  group->alpha = 0;
  handler->UIGroup = group;
  handler->FadeCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  handler->PointAnimationCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  // The backdrop also keeps taps from reaching the play field underneath.
  auto* backdrop = ui->AddComponent<eng::Image>();
  backdrop->color = kBackdropColor;

  // A soft shadow under the card, then the card: rounded, shaded from the
  // top, with a faint edge.
  eng::GameObject* shadow = ui->CreateChild("CardShadow");
  eng::RectTransform& shadowRect = shadow->rectTransform();
  shadowRect.SetAnchorMin({0.5f, 0.5f});
  shadowRect.SetAnchorMax({0.5f, 0.5f});
  shadowRect.SetSizeDelta({kCardWidth + 80, kCardHeight + 80});
  shadowRect.SetAnchoredPosition({0, -20});
  auto* shadowShape = shadow->AddComponent<eng::Shape>();
  shadowShape->style.radius = kCardRadius + 40;
  shadowShape->style.color = {0, 0, 0, 150};
  shadowShape->style.softness = 40;
  shadowShape->raycastTarget = false;

  eng::GameObject* card = ui->CreateChild("Card");
  eng::RectTransform& cardRect = card->rectTransform();
  cardRect.SetAnchorMin({0.5f, 0.5f});
  cardRect.SetAnchorMax({0.5f, 0.5f});
  cardRect.SetSizeDelta({kCardWidth, kCardHeight});
  cardRect.SetAnchoredPosition({0, 0});
  auto* cardShape = card->AddComponent<eng::ShapeImage>();
  cardShape->style.radius = kCardRadius;
  cardShape->style.fill = eng::ShapeStyle::Fill::Vertical;
  cardShape->style.color = kCardTop;
  cardShape->style.color2 = kCardBottom;
  cardShape->style.borderWidth = 3;
  cardShape->style.borderColor = kCardEdge;

  if (kind == GameOverPanelKind::MainEvent) {
    handler->WaitForFeedback = true;
    handler->ShowAdOnGameOver = false;
    BuildMainEventPages(card, handler, built);
  } else {
    handler->WaitForFeedback = true;
    handler->ShowAdOnGameOver = true;
    BuildBattlePages(card, handler, built);
  }
  ui->SetActive(false);
  if (parts) *parts = built;
  return handler;
}
