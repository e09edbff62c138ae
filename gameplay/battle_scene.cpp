// The battle screen's scene, drawn back to front: backdrop, the two players'
// header, the prize and the time left, the grid with its items, the
// opponent's finger and the player's own, the countdown overlay, the
// connecting label, the game-over panel and the blocker over everything.
#include "gameplay/battle_scene.h"

#include <string>

#include "core/app/state_manager.h"
#include "core/text/localization_manager.h"
#include "core/time/osfocus_handler.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"
#include "gameplay/gameplay_templates.h"
#include "gameplay/item_spawner.h"
#include "gameplay/play_field_parts.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

constexpr const char* kSceneName = "BattleMode";
constexpr float kInset = 60;
constexpr float kNameFontSize = 44;
constexpr float kCaptionFontSize = 30;
constexpr float kCookieFontSize = 40;
constexpr float kPrizeFontSize = 84;
constexpr float kTimerFontSize = 48;
constexpr Vec2 kGridOffset{0, -80};
constexpr Vec2 kGridArea{1080, 1320};
constexpr Color kBackdrop{0.12f, 0.06f, 0.18f, 1};
constexpr Color kGridBackdrop{1, 1, 1, 0.05f};
constexpr Color kIdleNode{1, 1, 1, 0.15f};
constexpr Color kBlocker{0.06f, 0.05f, 0.12f, 1};
constexpr Color kOwnColour{0.3f, 0.7f, 1, 1};
constexpr Color kOpponentColour{1, 0.6f, 0.2f, 1};
constexpr Color kOpponentFinger{1, 0.6f, 0.2f, 0.7f};
constexpr Color kPrizeGold{1, 0.85f, 0.3f, 1};
// Minimum and maximum corner of the offline simulation's random positions:
// the finger's drawing range on the default grid.
constexpr Vec2 kRandomMin{-300, -480};
constexpr Vec2 kRandomMax{300, 480};

using gameplay_templates::Fill;
using play_field::Label;
using play_field::Place;

std::string Term(const char* term) { return LocalizationManager::getLocalization(term); }

// One player's corner of the header: a caption, the name and the cookies.
struct PlayerBlock {
  eng::TextLabel* name = nullptr;
  eng::TextLabel* cookies = nullptr;
};

PlayerBlock AddPlayerBlock(GameObject* root, const char* prefix, const char* caption, bool left, Color colour) {
  const Vec2 anchor = left ? Vec2{0, 1} : Vec2{1, 1};
  const float x = left ? kInset : -kInset;
  const eng::TextAnchor align = left ? eng::TextAnchor::MiddleLeft : eng::TextAnchor::MiddleRight;
  PlayerBlock block;
  GameObject* title = Place(root, (std::string(prefix) + "Caption").c_str(), anchor, {x, -kInset}, {360, 50});
  Label(title, Term(caption), kCaptionFontSize, align, colour);
  GameObject* name = Place(root, (std::string(prefix) + "Username").c_str(), anchor, {x, -kInset - 50}, {360, 70});
  block.name = Label(name, "", kNameFontSize, align);
  GameObject* cookies = Place(root, (std::string(prefix) + "Points").c_str(), anchor, {x, -kInset - 120}, {360, 60});
  block.cookies = Label(cookies, "0", kCookieFontSize, align, kPrizeGold);
  return block;
}

}  // namespace

BattleState* BuildBattleScene(eng::Scene& scene, const GameSceneLinks& links) {
  gameplay_templates::Register();
  GameObject* root = scene.CreateRoot(kSceneName);
  auto* canvas = root->AddComponent<eng::Canvas>();
  auto* group = root->AddComponent<eng::CanvasGroup>();
  auto* screen = root->AddComponent<BattleState>();
  screen->StateName = kSceneName;
  screen->UICanvas = canvas;
  screen->UICanvasGroup = group;
  screen->IsMainEvent = false;
  screen->PlayAdOnStart = true;
  screen->OpenPopUpAd = links.OpenPopUpAd;
  screen->BlockerCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  screen->PointAnimationCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);

  GameObject* backdrop = root->CreateChild("Background");
  backdrop->rectTransform().StretchToParent();
  Fill(backdrop, kBackdrop);

  // Header: the player on the left, the opponent on the right, the prize at
  // stake and the time left between them.
  const PlayerBlock own = AddPlayerBlock(root, "PlayerOne", "battle_you", true, kOwnColour);
  const PlayerBlock other = AddPlayerBlock(root, "PlayerTwo", "battle_opponent", false, kOpponentColour);
  screen->PlayerOneUsername = own.name;
  screen->PlayerOnePoints = own.cookies;
  screen->PlayerTwoUsername = other.name;
  screen->PlayerTwoPoints = other.cookies;
  GameObject* prizeCaption = Place(root, "PrizeCaption", {0.5f, 1}, {0, -kInset}, {300, 50});
  Label(prizeCaption, Term("battle_prize"), kCaptionFontSize, eng::TextAnchor::MiddleCenter, kPrizeGold);
  GameObject* prize = Place(root, "TotalPoints", {0.5f, 1}, {0, -kInset - 50}, {300, 110});
  screen->TotalPoints = Label(prize, "0", kPrizeFontSize, eng::TextAnchor::MiddleCenter, kPrizeGold);
  GameObject* timerCaption = Place(root, "TimerCaption", {0.5f, 1}, {0, -kInset - 190}, {600, 50});
  Label(timerCaption, Term("battle_timeleft"), kCaptionFontSize, eng::TextAnchor::MiddleCenter);
  GameObject* timer = Place(root, "TimerText", {0.5f, 1}, {0, -kInset - 240}, {600, 80});
  GameObject* systems = root->CreateChild("Systems");
  auto* timerText = systems->AddComponent<TimerTextSetter>();
  timerText->TimerLabel = Label(timer, "", kTimerFontSize, eng::TextAnchor::MiddleCenter);
  timerText->TimerFormat = "mm\\:ss";
  screen->TimerText = timerText;

  // The grid: nodes, items, the opponent's finger, then the player's own, all
  // sharing the grid's centre as their origin; the grid's rectangle is the
  // touch area.
  GameObject* grid = Place(root, "Grid", {0.5f, 0.5f}, kGridOffset, kGridArea);
  Fill(grid, kGridBackdrop);
  GameObject* nodes = Place(grid, "Nodes", {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* items = Place(grid, "Items", {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* opponent = Place(grid, "OpponentFinger", {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* renderer = opponent->AddComponent<NetworkFingerRenderer>();
  GameObject* opponentSprite = opponent->CreateChild("OpponentFingerSprite");
  opponentSprite->rectTransform().SetSizeDelta({200, 200});
  eng::Image* opponentImage = Fill(opponentSprite, kOpponentFinger);
  opponentImage->SetEnabled(false);
  renderer->FingerPosTransform = opponentSprite;
  renderer->FingerSprite = opponentImage;
  renderer->SelectedMovement = MovementType::Time;
  GameObject* finger = eng::Resources::Instantiate(gameplay_templates::kFinger, grid);
  auto* tracker = finger->GetComponent<FingerTracker>();
  tracker->RecordFingerInput = true;

  auto* gridNodes = systems->AddComponent<NodeSpawner>();
  gridNodes->PositionParent = nodes;
  gridNodes->PosPrefab = [](eng::World&, GameObject* parent) {
    return eng::Resources::Instantiate(gameplay_templates::kNode, parent);
  };
  gridNodes->highlightCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  gridNodes->ItemWarningCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  gridNodes->IdleColor = kIdleNode;
  // Nodes near the player's finger take its colour, near the opponent's the
  // opponent's, and a blend between them.
  gridNodes->PlayerGradient->SetKeys({{kOwnColour, 0}, {kOpponentColour, 1}}, {{1, 0}, {1, 1}});

  // No spare life in a battle: the hearts stay empty.
  GameObject* hearts = Place(root, "Hearts", {0.5f, 0}, {0, 150}, {0, 0});
  auto* lives = systems->AddComponent<LifeHandler>();
  lives->FingerInput = tracker;
  lives->LifeIconParent = hearts;
  lives->LifeIconPrefab = [](eng::World&, GameObject* parent) {
    return eng::Resources::Instantiate(gameplay_templates::kHeart, parent);
  };
  lives->IsMainEvent = false;
  lives->ShowDeathAnimation = true;

  auto* spawner = systems->AddComponent<ItemSpawner>();
  spawner->ItemParent = items;
  spawner->LifeManager = lives;
  spawner->NodeSpawner = gridNodes;
  spawner->FingerInput = tracker;
  spawner->GameplayHandler = screen;
  auto* itemManager = systems->AddComponent<ItemManager>();
  itemManager->Spawner = spawner;
  itemManager->IsEventPage = false;

  auto* link = systems->AddComponent<NetworkFingerTracker>();
  link->PlayerInput = tracker;
  link->BattleState = screen;
  link->MinPos = kRandomMin;
  link->MaxPos = kRandomMax;
  auto* focus = systems->AddComponent<OSFocusHandler>();

  // The place-your-finger countdown.
  PlaceFingerNowHandler* countdown = play_field::BuildPlaceFingerCountdown(root, focus);

  GameObject* connecting = play_field::BuildConnectingLabel(root);

  // The game-over panel: a loss (page 0), a win or a tie (page 1); both
  // pages' button leads back to the menu.
  GameOverPanelParts parts;
  GameOverHandler* panel = BuildGameOverPanel(root, GameOverPanelKind::Battle, &parts);
  if (parts.continueButton) {
    parts.continueButton->onClick.AddPersistentListener(screen, [] {
      StateManager::LoadState(StateID::MainMenu, nullptr);
    });
  }
  if (links.BindGameOverPanel) links.BindGameOverPanel(panel, parts, root);

  GameObject* blocker = root->CreateChild("BlockerImage");
  blocker->rectTransform().StretchToParent();
  screen->BlockerImage = blocker;
  screen->BlockerImageAffect = Fill(blocker, kBlocker);
  screen->ConnectingLabel = connecting;

  screen->NodeSpawner = gridNodes;
  screen->FingerInput = tracker;
  screen->LifeManager = lives;
  screen->GameOverManager = panel;
  screen->ItemHandler = itemManager;
  screen->PlaceFingerNowManager = countdown;
  screen->P2FingerInput = renderer;
  screen->NetworkFingerManager = link;
  return screen;
}

void RegisterBattleScene(const GameSceneLinks& links) {
  gameplay_templates::Register();
  eng::SceneRegistry::Register(kSceneName, [links](eng::Scene& scene) { BuildBattleScene(scene, links); });
}
