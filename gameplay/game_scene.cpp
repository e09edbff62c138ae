// The game screen's scene, drawn back to front: backdrop, header labels, the
// grid with its items and the finger, the hearts, the countdown overlay, the
// connecting label, the game-over panel and the blocker over everything.
#include "gameplay/game_scene.h"

#include <string>

#include "core/text/localization_manager.h"
#include "core/time/osfocus_handler.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/scene/resources.h"
#include "engine/ui/rect_mask.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"
#include "gameplay/gameplay_templates.h"
#include "gameplay/item_spawner.h"
#include "gameplay/play_field_parts.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

constexpr const char* kSceneName = "GamePlay";
constexpr float kHeaderInset = 60;
constexpr float kHeaderHeight = 90;
constexpr float kHeaderFontSize = 48;
constexpr float kClockFontSize = 44;
// Sits 40 units below the canvas centre. With the 1320 of kGridArea on a 1920-high canvas, that
// leaves 340 units above the grid for the header and 260 below it for the hearts.
constexpr Vec2 kGridOffset{0, -40};
constexpr Vec2 kGridArea{1080, 1320};
constexpr float kHeartsFromBottom = 150;
constexpr float kHeartSpacing = 110;
constexpr Color kBackdrop{0.10f, 0.08f, 0.20f, 1};
constexpr Color kGridBackdrop{1, 1, 1, 0.05f};
constexpr Color kIdleNode{1, 1, 1, 0.15f};
constexpr Color kHeartAlive{1, 1, 1, 1};  // the art in its own colours
constexpr Color kHeartUsed{1, 1, 1, 0};   // hidden: the lost heart beneath shows
constexpr Color kBlocker{0.06f, 0.05f, 0.12f, 1};


using gameplay_templates::Fill;
using play_field::Label;
using play_field::Place;

}  // namespace

// Sibling order is drawing order, so moving a block that creates a child of the root also changes
// what covers what. The screen component is added first and its helpers are filled in as they come
// into being. `addScreen` may be empty, which gives a plain GameState; when set, it must return a
// screen, because the fields are written without a null check.
GameState* BuildGameScene(eng::Scene& scene, const GameSceneLinks& links, const GameScreenFactory& addScreen) {
  // Repeated here although RegisterGameScene does it too: a caller that builds the scene directly
  // also needs the finger template instantiated below. Register therefore has to tolerate being
  // called again.
  gameplay_templates::Register();
  GameObject* root = scene.CreateRoot(kSceneName);
  auto* canvas = root->AddComponent<eng::Canvas>();
  auto* group = root->AddComponent<eng::CanvasGroup>();
  GameState* screen = addScreen ? addScreen(root) : root->AddComponent<GameState>();
  screen->StateName = kSceneName;
  screen->UICanvas = canvas;
  screen->UICanvasGroup = group;
  screen->IsMainEvent = true;
  screen->PlayAdOnStart = true;
  screen->OpenPopUpAd = links.OpenPopUpAd;
  screen->BlockerCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);

  GameObject* backdrop = root->CreateChild("Background");
  backdrop->rectTransform().StretchToParent();
  Fill(backdrop, kBackdrop);

  // Header: the player's name, the show clock, the players still in.
  GameObject* name = Place(root, "PlayerOneUsername", {0, 1}, {kHeaderInset, -kHeaderInset}, {420, kHeaderHeight});
  screen->PlayerOneUsername = Label(name, "", kHeaderFontSize, eng::TextAnchor::MiddleLeft);
  // The clock is anchored at -60 - 2 * 90 = -240, lower than the corner labels at -60 and the
  // caption at -150, because its 900 width would run across both corners.
  GameObject* clock =
      Place(root, "EventClock", {0.5f, 1}, {0, -kHeaderInset - 2 * kHeaderHeight}, {900, kHeaderHeight});
  eng::TextLabel* clockLabel = Label(clock, "", kClockFontSize, eng::TextAnchor::MiddleCenter);
  clockLabel->font = "Display";
  GameObject* remaining = Place(root, "PlayersRemaining", {1, 1}, {-kHeaderInset, -kHeaderInset}, {420, kHeaderHeight});
  screen->PlayersRemaing = Label(remaining, "", kHeaderFontSize, eng::TextAnchor::MiddleRight);
  GameObject* remainingCaption =
      Place(root, "PlayersRemainingCaption", {1, 1}, {-kHeaderInset, -kHeaderInset - kHeaderHeight}, {420, 60});
  Label(remainingCaption, LocalizationManager::getLocalization("gameplay_playersremaining"), 32,
        eng::TextAnchor::MiddleRight);

  // The grid: nodes first, then the items, then the finger, all sharing the
  // grid's centre as their origin; the grid's rectangle is the touch area.
  GameObject* grid = Place(root, "Grid", {0.5f, 0.5f}, kGridOffset, kGridArea);
  Fill(grid, kGridBackdrop);
  GameObject* nodes = Place(grid, "Nodes", {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* items = play_field::BuildItemsField(grid, kGridArea);
  // One tracker serves the lives, the item spawning and the screen, so all three follow the same
  // finger.
  GameObject* finger = eng::Resources::Instantiate(gameplay_templates::kFinger, grid);
  auto* tracker = finger->GetComponent<FingerTracker>();

  GameObject* systems = root->CreateChild("Systems");
  NodeSpawner* grid_nodes = play_field::BuildNodeSpawner(systems, nodes, kIdleNode);

  GameObject* hearts = Place(root, "Hearts", {0.5f, 0}, {0, kHeartsFromBottom}, {0, 0});
  LifeHandler* lives = play_field::BuildLives(systems, hearts, tracker, true);
  // The first three positions are x = -110, 0 and 110, so a row of three hearts is centred.
  // Another number of hearts needs a different start to stay centred.
  lives->StartPos = {-kHeartSpacing, 0};
  lives->Offset = {kHeartSpacing, 0};
  lives->AliveColor = kHeartAlive;
  lives->UsedColor = kHeartUsed;

  // Comes after the node spawner, the lives and the tracker because it takes all of them as
  // arguments.
  ItemManager* itemManager = play_field::BuildItemSpawning(systems, items, lives, grid_nodes, tracker, screen, true);

  auto* timer = systems->AddComponent<MainEventTimer>();
  timer->TimerLabel = clockLabel;
  timer->PingServer = true;
  auto* focus = systems->AddComponent<OSFocusHandler>();

  // The place-your-finger countdown.
  PlaceFingerNowHandler* countdown = play_field::BuildPlaceFingerCountdown(root, focus);

  GameObject* connecting = play_field::BuildConnectingLabel(root);

  // The game-over panel: the buy-in offer (page 0) and the contest win.
  GameOverPanelParts parts;
  GameOverHandler* panel = BuildGameOverPanel(root, GameOverPanelKind::MainEvent, &parts);
  if (parts.admitDefeatButton) {
    // The click handler holds a Ref and tests it when pressed, so a press after the screen has
    // been destroyed does nothing.
    eng::Ref<GameState> screenRef(screen);
    parts.admitDefeatButton->onClick.AddPersistentListener(screen, [screenRef] {
      if (screenRef) screenRef->AdmitDefeatBtn();
    });
  }
  // Optional hook for the store's buy-back and ad bindings. It runs before the blocker exists, so
  // children it adds to the root are drawn under the blocker. GameOverManager is not set on the
  // screen yet, so the hook must use the `panel` it is given.
  if (links.BindGameOverPanel) links.BindGameOverPanel(panel, parts, root);

  // Has to remain the last child created on the root, or whatever follows would show above it.
  GameObject* blocker = root->CreateChild("BlockerImage");
  blocker->rectTransform().StretchToParent();
  screen->BlockerImage = blocker;
  screen->BlockerImageAffect = Fill(blocker, kBlocker);
  screen->ConnectingLabel = connecting;

  screen->NodeSpawner = grid_nodes;
  screen->FingerInput = tracker;
  screen->LifeManager = lives;
  screen->TimerManager = timer;
  screen->GameOverManager = panel;
  screen->ItemHandler = itemManager;
  screen->PlaceFingerNowManager = countdown;
  return screen;
}

void RegisterGameScene(const GameSceneLinks& links) {
  gameplay_templates::Register();
  // `links` is captured by value because the builder runs later, when the caller's object may be
  // gone.
  eng::SceneRegistry::Register(kSceneName, [links](eng::Scene& scene) { BuildGameScene(scene, links); });
}
