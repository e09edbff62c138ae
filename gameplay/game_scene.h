// The "GamePlay" scene: the main event's game screen laid out on the 1080 by
// 1920 canvas, with every component of the screen wired to the others.
#pragma once

#include <functional>

#include "gameplay/game_over_panel_builder.h"
#include "gameplay/game_state.h"

namespace eng {
class Scene;
}  // namespace eng

// What the screen needs from libraries above gameplay; the composition root
// fills it.
struct GameSceneLinks {
  // Binds the screen's pre-game video ad (PopUpAd::CreateNewPopUpAd in the
  // game).
  PopUpAdOpener OpenPopUpAd;
  // Gives the game-over panel its revive purchase and video ad
  // (BindGameOverStore in the game); called once the panel is built.
  std::function<void(GameOverHandler* panel, const GameOverPanelParts& parts, eng::GameObject* loadingScreenParent)>
      BindGameOverPanel;
};

// Adds the screen component to the scene's root; a derived screen (or a test
// screen) brings its own.
using GameScreenFactory = std::function<GameState*(eng::GameObject* root)>;

// Builds the scene's single root (everything under it, so the screen-state
// machine adopts it whole) and returns its screen: a GameState, or what
// `addScreen` adds when given. Main thread only.
GameState* BuildGameScene(eng::Scene& scene, const GameSceneLinks& links, const GameScreenFactory& addScreen = {});

// Registers BuildGameScene as the scene "GamePlay" and the play field's
// templates. Calling it again replaces the links.
void RegisterGameScene(const GameSceneLinks& links);
