#include "screens/screen_scenes.h"
void RegisterLobbyScene() {}
void RegisterChatTemplates() {}
