// What the store gives the screens and the start-up: the game screen's links
// (pre-game video ad, the game-over panel's revive purchase) and the purchase
// manager behind Main's purchase step. The app and its tests share these.
#pragma once

#include "core/app/main.h"
#include "gameplay/game_scene.h"

// The "GamePlay" scene's links as the game binds them: the pre-game ad opens
// with PopUpAd::CreateNewPopUpAd and the game-over panel goes through
// BindGameOverStore. Registers the pop-up ad's template, which both need.
GameSceneLinks GameSceneStoreLinks();

// Adds the IAPManager to Main's object and fills Main's purchase step with
// its Setup. Call while building the first scene, before Main wakes.
void AddInAppPurchases(Main& main);
