// The game's executable and composition root: parses the command line, builds
// the first scene with the start-up component and its managers, and hands the
// purchase and deep-link parts (which live in libraries above core) to Main,
// and registers the screens' scenes.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/app/main.h"
#include "core/app/main_scene.h"
#include "core/app/state_id.h"
#include "core/app/state_manager.h"
#include "engine/platform/app.h"
#include "engine/platform/command_line.h"
#include "engine/base/client_config.h"
#include "engine/scene/component.h"
#include "engine/scene/resources.h"
#include "engine/base/data_folder.h"
#include "engine/platform/deep_link_socket.h"
#include "engine/platform/deep_links.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "screens/login_deep_link_handler.h"
#include "screens/screen_scenes.h"
#include "store/game_scene_store.h"

namespace {

std::optional<StateID> StateByName(const std::string& name) {
  for (int i = static_cast<int>(StateID::LoginScreen); i <= static_cast<int>(StateID::Lobby); ++i) {
    if (StateIDName(static_cast<StateID>(i)) == name) return static_cast<StateID>(i);
  }
  return std::nullopt;
}

// The --open-screen test option: once start-up's first screen switch has
// ended (whether its scene loaded or not), asks for the named screen the
// ordinary way, through the switch guard.
class OpenScreenAfterStart : public eng::Component {
 public:
  StateID Screen = StateID::LoginScreen;

 protected:
  void Update() override {
    StateManager* manager = StateManager::Instance.get();
    if (manager == nullptr || manager->completedSwitches() < 1) return;
    eng::Log::Info("[tovalin] --open-screen: asking for " + StateIDName(Screen));
    StateManager::LoadState(Screen, nullptr);
    SetEnabled(false);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  eng::CommandLine commandLine;
  const int exitCode = eng::ParseCommandLine(args, "tovalin", TOVALIN_VERSION, &commandLine, std::cout, std::cerr);
  if (exitCode >= 0) return exitCode;
  eng::DeepLinks::RegisterAppScheme(LoginDeepLinkHandler::kScheme);
  if (!eng::ApplyCommandLine(commandLine)) return 2;
  const eng::AppOptions* options = &commandLine.app;
  // A link from the desktop's link handler belongs to the game already on
  // screen, if there is one: that is where the player started signing in.
  const std::string linkSocket = eng::DeepLinkSocket::DefaultPath();
  switch (eng::DeepLinkSocket::HandOverLaunchLink(linkSocket)) {
    case eng::DeepLinkDelivery::Delivered:
      eng::Log::Info("tovalin: the link went to the game that is already running");
      return 0;
    case eng::DeepLinkDelivery::Refused:
      eng::Log::Error("tovalin: the running game refused the link");
      return 1;
    case eng::DeepLinkDelivery::Failed:
      eng::Log::Error("tovalin: a running game did not answer; the link was not delivered");
      return 1;
    case eng::DeepLinkDelivery::NoRunningApp:
      break;
  }
  std::optional<StateID> openScreen;
  if (!options->openScreen.empty()) {
    openScreen = StateByName(options->openScreen);
    if (!openScreen) {
      eng::Log::Error("tovalin: --open-screen names no screen: " + options->openScreen);
      return 2;
    }
  }
  RegisterAppScenes();
  eng::SceneRegistry::Register("Main", [openScreen](eng::Scene& scene) {
    Main* main = BuildMainScene(scene);
    AddInAppPurchases(*main);
    main->ListenForDeepLinks = [] { LoginDeepLinkHandler::ListenForDeepLinks(); };
    if (openScreen) {
      scene.CreateRoot("OpenScreenAfterStart")->AddComponent<OpenScreenAfterStart>()->Screen = *openScreen;
    }
  });
  eng::DeepLinkSocket links;
  eng::AppHooks hooks;
  hooks.windowIcon = eng::Resources::RootFolder() + "/Art/app_icon.svg";
  hooks.onWorldCreated = [&links, &linkSocket](eng::World& world) {
    std::string why;
    if (!links.Listen(linkSocket, &why)) {
      eng::Log::Warning("tovalin: links opened from the command line will not reach this game: " + why);
      return;
    }
    world.AddFrameHook(eng::FramePhase::Input, [&links] { links.Poll(); });
  };
  hooks.onQuit = [&links](eng::World&) { links.Close(); };
  // One line when the first screen has reached the screen (the start-up
  // benchmark waits for it).
  hooks.onFrameShown = [shown = false](eng::World&) mutable {
    if (shown || StateManager::Instance == nullptr || StateManager::Instance->completedSwitches() < 1) return;
    shown = true;
    eng::Log::Info("[tovalin] First screen shown");
  };
  return eng::RunApp(*options, "Main", hooks);
}
