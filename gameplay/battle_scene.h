// The "BattleMode" scene: the battle screen laid out on the 1080 by 1920
// canvas (both players' names and cookies, the prize at stake, the time left,
// the grid with both fingers), with every component wired to the others.
#pragma once

#include "gameplay/battle_state.h"
#include "gameplay/game_scene.h"

namespace eng {
class Scene;
}  // namespace eng

// Builds the scene's single root and returns its screen. `links` binds the
// start ad and the game-over panel's video ad, as for the game screen.
// Main thread only.
BattleState* BuildBattleScene(eng::Scene& scene, const GameSceneLinks& links);

// Registers BuildBattleScene as the scene "BattleMode" and the play field's
// templates. Calling it again replaces the links.
void RegisterBattleScene(const GameSceneLinks& links);
