// The "GamePlay" scene: the main event's game screen laid out on the 1080 by
// 1920 canvas, with every component of the screen wired to the others.
#pragma once

#include "gameplay/game_state.h"

namespace eng {
class Scene;
}  // namespace eng

// What the screen needs from libraries above gameplay; the composition root
// fills it.
struct GameSceneLinks {
  // Binds the screen's video ad (PopUpAd::CreateNewPopUpAd in the game).
  PopUpAdOpener OpenPopUpAd;
};

// Builds the scene's single root (everything under it, so the screen-state
// machine adopts it whole) and returns its GameState. Main thread only.
GameState* BuildGameScene(eng::Scene& scene, const GameSceneLinks& links);

// Registers BuildGameScene as the scene "GamePlay" and the play field's
// templates. Calling it again replaces the links.
void RegisterGameScene(const GameSceneLinks& links);
