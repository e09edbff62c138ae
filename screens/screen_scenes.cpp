// Registration of the login and lobby scenes, and of all the app's screens.
#include "screens/screen_scenes.h"

#include "gameplay/battle_scene.h"
#include "screens/delete_account_scene.h"
#include "screens/menu_scenes.h"
#include "screens/settings_scene.h"
#include "store/game_scene_store.h"
#include "store/store_scene.h"

void RegisterLoginScenes() {
  RegisterLoginScreenScene();
  RegisterChatTemplates();
  RegisterLobbyScene();
}

void RegisterAppScenes() {
  RegisterGameScene(GameSceneStoreLinks());
  RegisterBattleScene(GameSceneStoreLinks());
  RegisterMenuScenes();
  RegisterLoginScenes();
  RegisterSettingsScene();
  RegisterStoreScene();
  RegisterDeleteAccountScene();
}
