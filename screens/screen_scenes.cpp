// Registration of the login and lobby scenes.
#include "screens/screen_scenes.h"

void RegisterLoginScenes() {
  RegisterLoginScreenScene();
  RegisterChatTemplates();
  RegisterLobbyScene();
}
