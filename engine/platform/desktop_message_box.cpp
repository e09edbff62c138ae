// SDL message boxes for the desktop's notifications and popups.
#include "engine/platform/desktop_message_box.h"

#include <SDL2/SDL.h>

#include "engine/base/log.h"

namespace eng {

// Fills in SDL's message box calls and turns their outcome into plain return values. Both
// functions pass no parent window and log SDL's own error text when a box cannot be shown. Choose
// uses list positions as button ids, so SDL's answer is already the index to return.
bool DesktopMessageBox::ShowInfo(const std::string& title, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0) {
    Log::Warning(std::string("[DesktopMessageBox] Could not show \"") + title + "\": " + SDL_GetError());
    return false;
  }
  return true;
}

std::optional<int> DesktopMessageBox::Choose(const std::string& title, const std::string& message,
                                             const std::vector<std::string>& buttons) {
  if (buttons.empty()) {
    Log::Warning("[DesktopMessageBox] A box without buttons cannot be answered: \"" + title + "\"");
    return std::nullopt;
  }
  std::vector<SDL_MessageBoxButtonData> data(buttons.size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    data[i].flags = 0;
    data[i].buttonid = static_cast<int>(i);
    // SDL gets borrowed pointers here; they hold because `buttons` and `data` outlive the blocking
    // call.
    data[i].text = buttons[i].c_str();
  }
  data.front().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  // With a single button, front and back are the same entry, and |= lets it keep both keys.
  data.back().flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.window = nullptr;
  box.title = title.c_str();
  box.message = message.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();
  box.colorScheme = nullptr;
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    Log::Warning(std::string("[DesktopMessageBox] Could not show \"") + title + "\": " + SDL_GetError());
    return std::nullopt;
  }
  // Closed with the window's own button: the same as Escape.
  if (pressed < 0 || pressed >= static_cast<int>(buttons.size())) pressed = static_cast<int>(buttons.size()) - 1;
  // With three buttons, a box closed without a choice gives -1, which has become 2 by here.
  return pressed;
}

}  // namespace eng
