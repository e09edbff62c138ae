// The in-window modal panel: how a question, a rate request or a reminder
// reaches the player on the desktop without stopping the game behind it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// What one dialog shows: a title, a text and its buttons, in index order.
struct ModalDialogContent {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
};

// A queue of modal dialogs drawn by the UI layer over every screen and
// overlay of the current world. Main thread only.
//
// The dialog at the front of the queue is on screen as a root overlay canvas
// named kObjectName, sorted at kSortingOrder (above every screen canvas, the
// loading overlay inside them and the payment sheet): a dimmed backdrop over
// the whole screen, which takes every press so nothing beneath it is pressed,
// and a card with the title, the text and the buttons stacked in index
// order. It is laid out in units of the 1080 by 1920 reference canvas.
// While it is up the panel holds the input (Input::SetHeldByModal): the
// screens beneath see no touches, mouse buttons, keys or text, and the back
// key (Escape) presses the last button.
// Nothing is paused: frames, routines and game time go on while it is up.
// Pressing a button takes the panel away, calls the dialog's answer with the
// button's index, then puts up the next queued dialog, if any.
class ModalDialogs {
 public:
  static constexpr const char* kObjectName = "ModalDialog";
  static constexpr int kSortingOrder = 31000;
  static constexpr int kMaxButtons = 3;
  using Answer = std::function<void(int button)>;

  ModalDialogs() = delete;

  // Queues a dialog with one to kMaxButtons buttons and returns its id (1, 2,
  // ...); it shows at once when no other dialog is up, else after the ones
  // before it. `answer` (may be empty) is called once, with the pressed
  // button, unless the queue is reset first. Returns 0, with an error logged
  // and nothing queued, for a dialog with no or too many buttons or when no
  // world exists to show it in.
  static int Show(ModalDialogContent content, Answer answer);

  // True while a dialog is up.
  static bool isShowing();
  // The dialog on screen, or nullptr.
  static const ModalDialogContent* current();
  // Dialogs queued behind the one on screen.
  static int waiting();

  // Presses button `button` of the dialog on screen, as a tap on it would.
  // False, doing nothing, when no dialog is up or it has no such button.
  static bool Press(int button);

  // Takes the panel down and forgets the queue; no answer is called.
  static void ResetForTests();
};

}  // namespace eng
