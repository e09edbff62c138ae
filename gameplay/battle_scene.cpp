// The battle screen's scene, drawn back to front: backdrop, the header card
// with both players and the prize, the time left, the grid with its items,
// the opponent's marker with its trail and the player's own finger, the
// countdown overlay, the connecting card, the game-over panel and the
// blocker over everything.
#include "gameplay/battle_scene.h"

#include <iterator>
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
#include "engine/ui/shape.h"
#include "engine/ui/text_label.h"
#include "engine/ui/vector_image.h"
#include "gameplay/finger_trail.h"
#include "gameplay/gameplay_templates.h"
#include "gameplay/item_spawner.h"
#include "gameplay/play_field_parts.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Rgba8;
using eng::Vec2;

constexpr const char* kSceneName = "BattleMode";

// The header card across the top: the player on the left, the opponent on
// the right, the prize at stake between them; the time left in a pill below.
constexpr Vec2 kHeaderSize{1020, 290};
constexpr float kHeaderTop = 24;
constexpr float kHeaderRadius = 44;
constexpr float kBlockEdge = 470;  // from the header's centre to a block's outer edge
constexpr Vec2 kTagSize{170, 54};
constexpr Vec2 kNameSize{340, 64};
constexpr float kCookieIcon = 60;
constexpr Vec2 kCookieCount{250, 80};
constexpr float kPrizeDisc = 190;
constexpr Vec2 kTimerPill{500, 104};
constexpr float kTimerTop = 330;
constexpr int kTimerDigitAdvance = 40;

constexpr float kTagFontSize = 36;
constexpr float kNameFontSize = 40;
constexpr float kCookieFontSize = 64;
constexpr float kPrizeCaptionFontSize = 40;
constexpr float kPrizeFontSize = 104;
constexpr float kTimerCaptionFontSize = 34;
constexpr float kTimerFontSize = 80;

// The grid sits below the header; its card frames the nodes.
constexpr Vec2 kGridOffset{0, -110};
constexpr Vec2 kGridArea{1080, 1320};
constexpr Vec2 kGridCard{880, 1220};

constexpr Rgba8 kBackdropTop{52, 20, 78, 255};
constexpr Rgba8 kBackdropBottom{14, 10, 36, 255};
constexpr Rgba8 kCardTop{46, 28, 90, 240};
constexpr Rgba8 kCardBottom{30, 18, 62, 240};
constexpr Rgba8 kCardBorder{255, 255, 255, 40};
constexpr Rgba8 kPillFill{18, 11, 38, 240};
constexpr Rgba8 kGridTop{255, 255, 255, 16};
constexpr Rgba8 kGridBottom{255, 255, 255, 8};
constexpr Rgba8 kGridBorder{255, 255, 255, 28};
constexpr Rgba8 kPrizeCentre{255, 226, 120, 255};
constexpr Rgba8 kPrizeEdge{238, 160, 36, 255};
constexpr Rgba8 kPrizeRing{255, 246, 200, 255};
constexpr Rgba8 kOwnFill{77, 178, 255, 255};
constexpr Rgba8 kOpponentFill{255, 153, 51, 255};
constexpr Rgba8 kTrailCentre{255, 196, 120, 255};
constexpr Rgba8 kTrailEdge{255, 112, 36, 0};

constexpr Color kIdleNode{1, 1, 1, 0.15f};
constexpr Color kBlocker{0.06f, 0.05f, 0.12f, 1};
constexpr Color kOwnColour{0.3f, 0.7f, 1, 1};
constexpr Color kOpponentColour{1, 0.6f, 0.2f, 1};
constexpr Color kInk{0.10f, 0.07f, 0.20f, 1};
constexpr Color kPrizeGold{1, 0.85f, 0.3f, 1};
constexpr Color kCaption{0.80f, 0.76f, 0.93f, 1};

// The opponent finger's trail: dot sizes and opacities, nearest first.
constexpr float kTrailSizes[] = {92, 82, 72, 63, 55, 48, 42};
constexpr float kTrailAlpha[] = {0.85f, 0.72f, 0.6f, 0.49f, 0.38f, 0.28f, 0.18f};
constexpr float kTrailSpacing = 0.12f;

// Minimum and maximum corner of the offline simulation's random positions:
// the finger's drawing range on the default grid.
constexpr Vec2 kRandomMin{-300, -480};
constexpr Vec2 kRandomMax{300, 480};

using gameplay_templates::Fill;
using play_field::Card;
using play_field::Label;
using play_field::Place;

std::string Term(const char* term) { return LocalizationManager::getLocalization(term); }

// A label in the display face (capitals, digits, clocks).
eng::TextLabel* DisplayLabel(GameObject* o, const std::string& text, float fontSize, eng::TextAnchor alignment,
                             Color color) {
  eng::TextLabel* label = Label(o, text, fontSize, alignment, color);
  label->font = "Display";
  return label;
}

// Our art fitted into `o`'s rectangle.
void Art(GameObject* o, const char* path) {
  auto* art = o->AddComponent<eng::VectorGraphic>();
  art->path = path;
}

// One player's side of the header: a coloured tag, the name and the
// cookies, aligned to the header's outer edge.
struct PlayerBlock {
  eng::TextLabel* name = nullptr;
  eng::TextLabel* cookies = nullptr;
};

PlayerBlock AddPlayerBlock(GameObject* header, const char* prefix, const char* caption, bool left, Rgba8 tagFill) {
  const float side = left ? -1.0f : 1.0f;
  const float edge = side * kBlockEdge;
  const eng::TextAnchor align = left ? eng::TextAnchor::MiddleLeft : eng::TextAnchor::MiddleRight;
  const auto at = [&](float width) { return edge - side * width / 2; };  // centre of a box on the edge
  const std::string p(prefix);
  PlayerBlock block;
  GameObject* tag = Place(header, (p + "Caption").c_str(), {0.5f, 0.5f}, {at(kTagSize.x), 88}, kTagSize);
  Card(tag, kTagSize.y / 2, tagFill, tagFill);
  GameObject* tagText = Place(tag, "Text", {0.5f, 0.5f}, {0, 0}, kTagSize - Vec2{20, 4});
  DisplayLabel(tagText, Term(caption), kTagFontSize, eng::TextAnchor::MiddleCenter, kInk);
  GameObject* name = Place(header, (p + "Username").c_str(), {0.5f, 0.5f}, {at(kNameSize.x), 16}, kNameSize);
  block.name = Label(name, "", kNameFontSize, align);
  GameObject* icon =
      Place(header, (p + "CookieIcon").c_str(), {0.5f, 0.5f}, {at(kCookieIcon), -70}, {kCookieIcon, kCookieIcon});
  Art(icon, "Art/cookie.svg");
  GameObject* cookies = Place(header, (p + "Points").c_str(), {0.5f, 0.5f},
                              {at(kCookieCount.x) - side * (kCookieIcon + 16), -70}, kCookieCount);
  block.cookies = DisplayLabel(cookies, "0", kCookieFontSize, align, kPrizeGold);
  return block;
}

// The opponent's finger: a glowing target marker, distinct from the
// player's own hand, over a trail of fading dots; the renderer moves the
// marker and the trail follows it.
NetworkFingerRenderer* AddOpponentFinger(GameObject* grid) {
  GameObject* opponent = Place(grid, "OpponentFinger", {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* renderer = opponent->AddComponent<NetworkFingerRenderer>();
  auto* trail = opponent->AddComponent<FingerTrail>();
  for (size_t i = 0; i < std::size(kTrailSizes); ++i) {
    GameObject* dot = Place(opponent, ("TrailDot" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {0, 0},
                            {kTrailSizes[i], kTrailSizes[i]});
    auto* shape = dot->AddComponent<eng::Shape>();
    shape->raycastTarget = false;
    shape->style.kind = eng::ShapeStyle::Kind::Ellipse;
    shape->style.fill = eng::ShapeStyle::Fill::Radial;
    shape->style.color = kTrailCentre;
    shape->style.color2 = kTrailEdge;
    shape->color = Color{1, 1, 1, kTrailAlpha[i]};
    dot->SetActive(false);
    trail->Dots.emplace_back(dot);
  }
  GameObject* sprite = opponent->CreateChild("OpponentFingerSprite");
  sprite->rectTransform().SetSizeDelta({200, 200});
  auto* marker = sprite->AddComponent<eng::VectorImage>();
  marker->path = "Art/opponent_finger.svg";
  marker->raycastTarget = false;
  marker->SetEnabled(false);
  renderer->FingerPosTransform = sprite;
  renderer->FingerSprite = marker;
  renderer->SelectedMovement = MovementType::Time;
  trail->Marker = sprite;
  trail->MarkerImage = marker;
  trail->DotSpacing = kTrailSpacing;
  return renderer;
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
  Card(backdrop, 0, kBackdropTop, kBackdropBottom);

  // Header: the player on the left, the opponent on the right, the prize at
  // stake between them, and the time left in a pill below.
  GameObject* header = Place(root, "Header", {0.5f, 1}, {0, -kHeaderTop}, kHeaderSize);
  Card(header, kHeaderRadius, kCardTop, kCardBottom, 3, kCardBorder);
  const PlayerBlock own = AddPlayerBlock(header, "PlayerOne", "battle_you", true, kOwnFill);
  const PlayerBlock other = AddPlayerBlock(header, "PlayerTwo", "battle_opponent", false, kOpponentFill);
  screen->PlayerOneUsername = own.name;
  screen->PlayerOnePoints = own.cookies;
  screen->PlayerTwoUsername = other.name;
  screen->PlayerTwoPoints = other.cookies;
  GameObject* prizeCaption = Place(header, "PrizeCaption", {0.5f, 0.5f}, {0, 112}, {260, 52});
  DisplayLabel(prizeCaption, Term("battle_prize"), kPrizeCaptionFontSize, eng::TextAnchor::MiddleCenter, kPrizeGold);
  GameObject* disc = Place(header, "PrizeDisc", {0.5f, 0.5f}, {0, -28}, {kPrizeDisc, kPrizeDisc});
  auto* discShape = disc->AddComponent<eng::Shape>();
  discShape->raycastTarget = false;
  discShape->style.kind = eng::ShapeStyle::Kind::Ellipse;
  discShape->style.fill = eng::ShapeStyle::Fill::Radial;
  discShape->style.color = kPrizeCentre;
  discShape->style.color2 = kPrizeEdge;
  discShape->style.borderWidth = 5;
  discShape->style.borderColor = kPrizeRing;
  GameObject* prize = Place(disc, "TotalPoints", {0.5f, 0.5f}, {0, 0}, {kPrizeDisc - 20, 130});
  screen->TotalPoints = DisplayLabel(prize, "0", kPrizeFontSize, eng::TextAnchor::MiddleCenter, kInk);

  GameObject* timerPill = Place(root, "TimerPill", {0.5f, 1}, {0, -kTimerTop}, kTimerPill);
  Card(timerPill, kTimerPill.y / 2, kPillFill, kPillFill, 3, kCardBorder);
  GameObject* timerCaption = Place(timerPill, "TimerCaption", {0.5f, 0.5f}, {-104, 0}, {240, 60});
  DisplayLabel(timerCaption, Term("battle_timeleft"), kTimerCaptionFontSize, eng::TextAnchor::MiddleRight, kCaption);
  GameObject* timer = Place(timerPill, "TimerText", {0.5f, 0.5f}, {122, 0}, {210, 96});
  GameObject* systems = root->CreateChild("Systems");
  auto* timerText = systems->AddComponent<TimerTextSetter>();
  timerText->TimerLabel = DisplayLabel(timer, "", kTimerFontSize, eng::TextAnchor::MiddleCenter, Color::White());
  timerText->TimerFormat = "mm\\:ss";
  timerText->MonoSpacing = kTimerDigitAdvance;
  screen->TimerText = timerText;

  // The grid: nodes, items, the opponent's finger, then the player's own, all
  // sharing the grid's centre as their origin; the grid's rectangle is the
  // touch area.
  GameObject* grid = Place(root, "Grid", {0.5f, 0.5f}, kGridOffset, kGridArea);
  GameObject* gridCard = Place(grid, "GridCard", {0.5f, 0.5f}, {0, 0}, kGridCard);
  Card(gridCard, kHeaderRadius, kGridTop, kGridBottom, 3, kGridBorder);
  GameObject* nodes = Place(grid, "Nodes", {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* items = play_field::BuildItemsField(grid, kGridArea);
  NetworkFingerRenderer* renderer = AddOpponentFinger(grid);
  GameObject* finger = eng::Resources::Instantiate(gameplay_templates::kFinger, grid);
  auto* tracker = finger->GetComponent<FingerTracker>();
  tracker->RecordFingerInput = true;

  NodeSpawner* gridNodes = play_field::BuildNodeSpawner(systems, nodes, kIdleNode);
  // Nodes near the player's finger take its colour, near the opponent's the
  // opponent's, and a blend between them.
  gridNodes->PlayerGradient->SetKeys({{kOwnColour, 0}, {kOpponentColour, 1}}, {{1, 0}, {1, 1}});

  // No spare life in a battle: the hearts stay empty.
  GameObject* hearts = Place(root, "Hearts", {0.5f, 0}, {0, 150}, {0, 0});
  LifeHandler* lives = play_field::BuildLives(systems, hearts, tracker, false);
  ItemManager* itemManager = play_field::BuildItemSpawning(systems, items, lives, gridNodes, tracker, screen, false);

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
