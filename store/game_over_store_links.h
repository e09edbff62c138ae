// Gives a gameplay screen's game-over panel what lives in the store: the
// revive purchase behind its buy-back button and the pop-up video ad.
#pragma once

#include "engine/scene/game_object.h"
#include "gameplay/game_over_panel_builder.h"
#include "store/iap_button_handler.h"

// Called by the screen's scene builder right after BuildGameOverPanel.
// Turns `parts.buyBackButton` (when the panel has one) into the revive's
// purchase button, showing its price in `parts.buyBackPrice` and its loading
// overlay under `loadingScreenParent`; binds the button's success event to
// GameOverHandler::PlayerContinued and its failure event (a persistent
// listener, so the failure text reaches it) to PlayerContinueOnFailure; and
// opens the panel's video ad with PopUpAd::CreateNewPopUpAd. Returns the
// purchase button, or nullptr for a panel without one.
IAPButtonHandler* BindGameOverStore(GameOverHandler* handler, const GameOverPanelParts& parts,
                                    eng::GameObject* loadingScreenParent);
