// Builds the game-over panel's scene content (its pages, labels and buttons)
// under a gameplay screen's canvas, for the main event and for battles.
#pragma once

#include "engine/ui/button.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text_label.h"
#include "gameplay/game_over_handler.h"

enum class GameOverPanelKind {
  // Page 0 the buy-in offer with its countdown and buy-back button, page 1
  // the contest win. Stays up until the player buys back or leaves.
  MainEvent,
  // Page 0 a loss, page 1 a win or a tie, each with the cookie count. Plays
  // the game-over video ad while the play counters allow it.
  Battle,
};

// The objects a screen or a higher library still binds. Those a kind does
// not have are null.
struct GameOverPanelParts {
  eng::GameObject* root = nullptr;  // holds the handler; stays active
  // MainEvent: the object the store's builder turns into the revive
  // purchase button (it already has an eng::Button whose click calls
  // GameOverHandler::BuyBackIn) and the label for its price.
  eng::GameObject* buyBackButton = nullptr;
  eng::TextLabel* buyBackPrice = nullptr;
  // MainEvent: the screen binds it to GameState::AdmitDefeatBtn.
  eng::Button* admitDefeatButton = nullptr;
  // Battle: the screen binds it to the way back to the main menu.
  eng::Button* continueButton = nullptr;
};

// Creates the panel as a full-size child of `parent` (the game canvas),
// hidden, and returns its handler (owned by the new object). When `parts` is
// given it receives the objects above. The buy-back hook and the video ad
// opener of the handler are left empty for the store library to bind.
GameOverHandler* BuildGameOverPanel(eng::GameObject* parent, GameOverPanelKind kind = GameOverPanelKind::MainEvent,
                                    GameOverPanelParts* parts = nullptr);
