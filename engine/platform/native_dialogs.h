// The phone's bridge to native code for the game's system dialogs: static
// calls on the UI thread, and the native popup plugin, which answers with the
// index of the pressed button sent by name to a scene object.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// One static call that ran on the UI thread.
struct StaticCall {
  std::string className;
  std::string method;
  std::vector<std::string> args;
};

// A dialog the popup plugin put on screen.
struct NativeDialog {
  int id = 0;          // 1, 2, ... in the order dialogs showed this run
  std::string method;  // "ShowDialogPopup", "ShowRatePopup" or "ShowMessagePopup"
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // in the order of their indices
  std::string answerObject;          // the scene object the answer is sent to
  std::string answerMethod;          // the message method it is sent under
};

// The UI thread of the phone, simulated: calls are queued and run on a later
// frame's input phase, on the main thread. The only class present is the
// popup plugin "com.tovalin.nativepopup.PopupManager", with the static
// methods (all arguments texts):
//   "ShowDialogPopup"   title, message, yes, no
//       answer: "OnDialogPopUpCallBack" to "AndroidDialogPopup"
//   "ShowRatePopup"     title, message, rate, remind, decline
//       answer: "OnRatePopUpCallBack" to "AndroidRateUsPopUp"
//   "ShowMessagePopup"  title, message, ok
//       answer: "OnMessagePopUpCallBack" to "AndroidMessagePopup"
//   "OpenWebPage"       web address (opened with OpenURL, which refuses
//                       anything that is not a web address)
//   "OpenAppRatingPage" the app's store link (opened when it is a web address;
//                       the desktop has no store to rate in)
// A dialog is answered by the answer policy as soon as it shows, in the same
// frame: the pressed button's index as text, sent with World::SendMessageTo.
// Main thread only.
class NativeDialogs {
 public:
  static constexpr const char* kPopupPluginClass = "com.tovalin.nativepopup.PopupManager";

  NativeDialogs() = delete;

  // Queues `className`.`method`(args) for the UI thread and returns at once.
  // Returns false, with the reason in `error` and nothing queued, when the
  // class does not exist (as creating its instance fails on the phone). An
  // unknown method or a wrong number of arguments is found when the call runs:
  // an error is logged and nothing happens, so no answer will come.
  static bool CallStaticOnUiThread(const std::string& className, const std::string& method,
                                   std::vector<std::string> args, std::string* error = nullptr);

  // Which button the player presses on a dialog: an index (sent as its
  // text even when the dialog has no such button, for testing odd answers)
  // or nullopt to leave the dialog open for Answer(). Empty policy: the
  // first button, logged as pressed.
  using AnswerPolicy = std::function<std::optional<int>(const NativeDialog& dialog)>;
  static void SetAnswerPolicy(AnswerPolicy policy);

  // Presses `button` on the oldest dialog still open; the answer arrives on
  // the next frame. False when no dialog is open.
  static bool Answer(int button);
  // Presses `button` on the open dialog with this id (an answer given by a
  // panel that showed it, whatever else is open); the answer arrives on the
  // next frame. False when no such dialog is open.
  static bool AnswerDialog(int id, int button);

  // Every call that has run on the UI thread, oldest first.
  static const std::vector<StaticCall>& calls();
  // Dialogs shown and not yet answered, oldest first.
  static const std::vector<NativeDialog>& openDialogs();

  // Drops queued calls' results, the history, open dialogs and the policy.
  static void ResetForTests();
};

}  // namespace eng
