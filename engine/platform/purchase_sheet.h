// The desktop's payment sheet: what the phone store shows when a purchase
// starts, here a small overlay with Buy, Cancel and Decline that pauses the
// game while it is up.
#pragma once

#include <optional>
#include <string>

#include "engine/platform/purchase_service.h"

namespace eng {

// Installed as the purchase service's dialog. Main thread only.
//
// In Ask mode each purchase opens the sheet on top of every screen (an
// overlay canvas in the first scene) and sets the world's time scale to 0
// until the player chooses, as the phone pauses the game under its own
// sheet: game-time waits, label timers and fades stand still, while the
// frames (and so the sheet's buttons) keep running. The time scale the game
// had is restored when the sheet closes. Buy charges the player, Cancel ends
// the purchase with UserCancelled, Decline with PaymentDeclined.
//
// The other modes answer at once, without a sheet or a pause: for headless
// runs and demos (the "purchase_sheet" setting). Ask without a window to
// show the sheet in cancels, with a log line saying how to buy.
class PurchaseSheet {
 public:
  enum class Mode { Ask, Buy, Cancel, Decline };

  PurchaseSheet() = delete;

  // Makes the sheet the purchase service's dialog, replacing any dialog set
  // before. `hasWindow` false turns Ask into Cancel (see above).
  static void Install(Mode mode, bool hasWindow = true);
  // "ask", "buy", "cancel", "decline"; nullopt for anything else.
  static std::optional<Mode> ParseMode(const std::string& text);
  // Removes the dialog; a sheet on screen is closed as cancelled.
  static void Uninstall();

  // True while a sheet waits for the player.
  static bool isShowing();
  // Answers the sheet on screen as its button would (Ask is no answer).
  // False when no sheet is showing.
  static bool Choose(Mode answer);
};

}  // namespace eng
