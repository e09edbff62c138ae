// The game-over panel's content on the 1080 by 1920 game canvas: a dimmed
// backdrop, a card in the middle, and the pages of each kind of panel.
#include "gameplay/game_over_panel_builder.h"

#include <string>

#include "core/app/state_manager.h"
#include "core/text/localization_manager.h"
#include "core/time/timer_handler.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace {

constexpr float kCardWidth = 900;
constexpr float kCardHeight = 1100;
constexpr float kButtonWidth = 640;
constexpr float kButtonHeight = 150;
constexpr float kTitleSize = 84;
constexpr float kMessageSize = 44;
constexpr float kCountDownSize = 120;
constexpr float kCookiesSize = 72;
constexpr float kButtonLabelSize = 52;
constexpr float kPriceLabelSize = 36;
constexpr float kFailureSize = 34;
const eng::Color kBackdropColor{0, 0, 0, 0.75f};
const eng::Color kCardColor{0.12f, 0.10f, 0.22f, 1};
const eng::Color kBuyBackColor{0.98f, 0.73f, 0.16f, 1};
const eng::Color kQuietButtonColor{0.30f, 0.28f, 0.40f, 1};
const eng::Color kDarkText{0.10f, 0.08f, 0.16f, 1};
const eng::Color kFailureColor{1.0f, 0.45f, 0.45f, 1};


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
                         float height) {
  eng::GameObject* object = parent->CreateChild(name);
  PlaceFromTop(object, {kCardWidth - 80, height}, y);
  auto* label = object->AddComponent<eng::TextLabel>();
  label->text = std::move(text);
  label->fontSize = size;
  label->alignment = eng::TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

eng::TextLabel* AddTermLabel(eng::GameObject* parent, const char* name, const char* term, float size, float y,
                             float height) {
  return AddLabel(parent, name, LocalizationManager::getLocalization(term), size, y, height);
}

eng::Button* AddButton(eng::GameObject* parent, const char* name, const char* term, eng::Color color,
                       eng::Color textColor, float y) {
  eng::GameObject* object = parent->CreateChild(name);
  PlaceFromTop(object, {kButtonWidth, kButtonHeight}, y);
  auto* image = object->AddComponent<eng::Image>();
  image->color = color;
  auto* button = object->AddComponent<eng::Button>();
  button->targetGraphic = image;
  eng::GameObject* labelObject = object->CreateChild("Label");
  labelObject->rectTransform().StretchToParent();
  auto* label = labelObject->AddComponent<eng::TextLabel>();
  label->text = LocalizationManager::getLocalization(term);
  label->fontSize = kButtonLabelSize;
  label->alignment = eng::TextAnchor::MiddleCenter;
  label->color = textColor;
  label->raycastTarget = false;
  return button;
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
  AddTermLabel(buyIn, "Title", "gameover_buyin_title", kTitleSize, 120, 140);
  AddTermLabel(buyIn, "Message", "gameover_buyin_message", kMessageSize, 270, 160);
  AddTermLabel(buyIn, "CountDownCaption", "gameover_buyin_timer", kMessageSize, 390, 70);
  eng::TextLabel* countDownLabel = AddLabel(buyIn, "CountDown", "", kCountDownSize, 495, 150);
  auto* timer = countDownLabel->gameObject().AddComponent<TimerHandler>();
  timer->TimerFeedbackLabel = countDownLabel;
  timer->TimerFormat = "mm\\:ss";
  handler->CountDownTimer = timer;
  // Why the last buy-back failed; empty and hidden until one does.
  eng::TextLabel* failure = AddLabel(buyIn, "BuyBackFailure", "", kFailureSize, 610, 70);
  failure->color = kFailureColor;
  failure->gameObject().SetActive(false);
  handler->BuyBackFailureLabel = failure;

  eng::Button* buyBack = AddButton(buyIn, "BuyBackBtn", "gameover_buyback", kBuyBackColor, kDarkText, 740);
  eng::Ref<GameOverHandler> target(handler);
  buyBack->onClick.AddPersistentListener(handler, [target] {
    if (target) target->BuyBackIn();
  });
  // Filled in with the revive's price by the store's builder.
  eng::TextLabel* price = AddLabel(buyIn, "BuyBackPrice", "", kPriceLabelSize, 850, 50);
  parts.buyBackButton = &buyBack->gameObject();
  parts.buyBackPrice = price;
  parts.admitDefeatButton =
      AddButton(buyIn, "AdmitDefeatBtn", "gameover_admit_defeat", kQuietButtonColor, eng::Color::White(), 990);

  eng::GameObject* winner = AddPage(card, "ContestWinnerPage", handler);
  AddTermLabel(winner, "Title", "gameover_contest_winner_title", kTitleSize, 240, 160);
  AddTermLabel(winner, "Message", "gameover_contest_winner_message", kMessageSize, 520, 300);
  // A winner is not eliminated, so nothing else moves them on: the results
  // are one press away.
  eng::Button* toStats =
      AddButton(winner, "ResultsBtn", "gameover_contest_winner_stats", kBuyBackColor, kDarkText, 880);
  toStats->onClick.AddPersistentListener(handler, [] { StateManager::LoadState(StateID::Stats, nullptr); });
}

void BuildBattlePages(eng::GameObject* card, GameOverHandler* handler, GameOverPanelParts& parts) {
  eng::GameObject* loser = AddPage(card, "LoserPage", handler);
  AddTermLabel(loser, "Title", "battle_losertitle", kTitleSize, 200, 160);
  handler->CookiesValueLose = AddLabel(loser, "Cookies", "", kCookiesSize, 480, 120);
  eng::Button* loserContinue =
      AddButton(loser, "ContinueBtn", "battle_continue", kQuietButtonColor, eng::Color::White(), 900);

  eng::GameObject* winner = AddPage(card, "WinnerPage", handler);
  handler->WinTieTitle = AddTermLabel(winner, "Title", "battle_winnertitle", kTitleSize, 200, 160);
  handler->CookiesValueWin = AddLabel(winner, "Cookies", "", kCookiesSize, 480, 120);
  eng::Button* winnerContinue =
      AddButton(winner, "ContinueBtn", "battle_continue", kBuyBackColor, kDarkText, 900);
  // One action for both pages: the screen binds the loser page's button and
  // the winner page's button forwards to it.
  eng::Ref<eng::Button> forward(loserContinue);
  winnerContinue->onClick.AddPersistentListener(loserContinue, [forward] {
    if (forward) forward->onClick.Invoke();
  });
  parts.continueButton = loserContinue;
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

  eng::GameObject* card = ui->CreateChild("Card");
  eng::RectTransform& cardRect = card->rectTransform();
  cardRect.SetAnchorMin({0.5f, 0.5f});
  cardRect.SetAnchorMax({0.5f, 0.5f});
  cardRect.SetSizeDelta({kCardWidth, kCardHeight});
  cardRect.SetAnchoredPosition({0, 0});
  card->AddComponent<eng::Image>()->color = kCardColor;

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
