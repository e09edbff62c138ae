// The desktop stand-in for the phone's UI thread and the native popup plugin.
#include "engine/platform/native_dialogs.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/net/url_opener.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// Turns queued static calls into simulated dialogs or page openings. CallStaticOnUiThread checks
// the class and posts a task; when that runs, Run records the call and looks its method up in
// kMethods. A dialog row goes to ShowDialog, which asks the policy for a button and either answers
// at once or parks the dialog in the open list, from which Answer and AnswerDialog take it. All of
// this shares one State, whose generation number lets a reset drop tasks queued before it.
struct PluginMethod {
  const char* name;
  size_t argCount;
  const char* answerObject;  // nullptr: not a dialog
  const char* answerMethod;
};

const PluginMethod kMethods[] = {
    {"ShowDialogPopup", 4, "AndroidDialogPopup", "OnDialogPopUpCallBack"},
    {"ShowRatePopup", 5, "AndroidRateUsPopUp", "OnRatePopUpCallBack"},
    {"ShowMessagePopup", 3, "AndroidMessagePopup", "OnMessagePopUpCallBack"},
    {"OpenWebPage", 1, nullptr, nullptr},
    {"OpenAppRatingPage", 1, nullptr, nullptr},
};

struct State {
  NativeDialogs::AnswerPolicy policy;
  std::vector<StaticCall> calls;
  std::vector<NativeDialog> open;
  int nextId = 1;
  int generation = 0;
};

State& S() {
  static State state;
  return state;
}

// The button is not checked against the dialog: with three buttons, 5 is logged as "(no such
// button)" and still sent as "5". Without a current world the answer is lost, as callers no longer
// hold the dialog in the open list.
void SendAnswer(const NativeDialog& dialog, int button) {
  World* world = World::Current();
  if (!world) {
    Log::Warning("[NativeDialogs] No world to deliver the answer to " + dialog.answerObject);
    return;
  }
  const std::string pressed =
      button >= 0 && static_cast<size_t>(button) < dialog.buttons.size() ? dialog.buttons[button] : "(no such button)";
  Log::Info("[NativeDialogs] " + dialog.method + " \"" + dialog.title + "\": pressed " + std::to_string(button) +
            " \"" + pressed + "\"");
  world->SendMessageTo(dialog.answerObject, dialog.answerMethod, std::to_string(button));
}

void ShowDialog(const PluginMethod& m, const std::vector<std::string>& args) {
  State& s = S();
  // Indexing args is sound because Run has matched the count to the table. Everything after title
  // and message is a button, so ShowRatePopup's five arguments give buttons 0 to 2.
  NativeDialog dialog{s.nextId++, m.name, args[0], args[1], {args.begin() + 2, args.end()}, m.answerObject,
                      m.answerMethod};
  Log::Info("[NativeDialogs] Showing " + dialog.method + " \"" + dialog.title + "\": " + dialog.message);
  const std::optional<int> button = s.policy ? s.policy(dialog) : std::optional<int>(0);
  if (button) {
    SendAnswer(dialog, *button);
  } else {
    s.open.push_back(std::move(dialog));
  }
}

void OpenPage(const std::string& method, const std::string& address) {
  if (method == "OpenAppRatingPage" && !NormalizeUrlForOpening(address)) {
    Log::Info("[NativeDialogs] No app store on this device to rate '" + address + "' in");
    return;
  }
  OpenURL(address);
}

void Run(const StaticCall& call) {
  // Recorded before any check, so calls() also lists unknown methods and calls with a wrong
  // argument count.
  S().calls.push_back(call);
  for (const PluginMethod& m : kMethods) {
    if (call.method != m.name) continue;
    if (call.args.size() != m.argCount) {
      Log::Error("[NativeDialogs] " + call.method + " takes " + std::to_string(m.argCount) + " arguments, not " +
                 std::to_string(call.args.size()) + "; nothing shown");
      return;
    }
    if (m.answerObject) {
      ShowDialog(m, call.args);
    } else {
      OpenPage(call.method, call.args[0]);
    }
    return;
  }
  Log::Error("[NativeDialogs] No static method " + call.method + " in " + call.className);
}

}  // namespace

bool NativeDialogs::CallStaticOnUiThread(const std::string& className, const std::string& method,
                                         std::vector<std::string> args, std::string* error) {
  if (className != kPopupPluginClass) {
    if (error) *error = "class not found: " + className;
    return false;
  }
  // Taken when the call is queued and compared when it runs; a reset in between makes them differ
  // and the call is skipped without being recorded.
  const int generation = S().generation;
  MainThreadQueue::Post([generation, call = StaticCall{className, method, std::move(args)}] {
    if (S().generation == generation) Run(call);
  });
  return true;
}

void NativeDialogs::SetAnswerPolicy(AnswerPolicy policy) { S().policy = std::move(policy); }

bool NativeDialogs::Answer(int button) {
  State& s = S();
  if (s.open.empty()) return false;
  // Copied and removed before the answer is sent, so whatever the answer sets off already finds
  // this dialog closed.
  const NativeDialog dialog = s.open.front();
  s.open.erase(s.open.begin());
  SendAnswer(dialog, button);
  return true;
}

bool NativeDialogs::AnswerDialog(int id, int button) {
  State& s = S();
  for (auto it = s.open.begin(); it != s.open.end(); ++it) {
    if (it->id != id) continue;
    const NativeDialog dialog = *it;
    // The erase invalidates the iterator, so the function works from the copy and returns without
    // continuing the loop.
    s.open.erase(it);
    SendAnswer(dialog, button);
    return true;
  }
  return false;
}

const std::vector<StaticCall>& NativeDialogs::calls() { return S().calls; }

const std::vector<NativeDialog>& NativeDialogs::openDialogs() { return S().open; }

void NativeDialogs::ResetForTests() {
  State& s = S();
  // The generation must outlive the wipe: back at 0, it could match a task queued before the
  // reset.
  const int generation = s.generation + 1;
  s = State();
  s.generation = generation;
}

}  // namespace eng
