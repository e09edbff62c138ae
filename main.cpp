// The game's executable: parses the command line and runs the engine with the
// game's first scene.
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/client_config.h"
#include "engine/data_folder.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/text_label.h"

namespace {

// Stands in the first scene until the game's start-up component lands.
class EngineStartedProbe : public eng::Component {
 protected:
  void Awake() override { eng::Log::Info("Engine started"); }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = eng::ParseAppOptions(args, &error);
  if (!options) {
    eng::Log::Error("tovalin: " + error);
    return 2;
  }
  if (!options->dataDir.empty()) eng::DataFolder::SetPath(options->dataDir);
  if (!eng::ClientConfig::ApplyCommandLine(argc, argv)) return 2;
  eng::SceneRegistry::Register("Main", [](eng::Scene& scene) {
    scene.CreateRoot("Main")->AddComponent<EngineStartedProbe>();
    auto* camera = scene.CreateRoot("Main Camera")->AddComponent<eng::Camera>();
    camera->backgroundColor = eng::Color{0.9254903f, 0.2666667f, 0.5058824f, 1};
    eng::GameObject* canvasObject = scene.CreateRoot("Canvas");
    canvasObject->AddComponent<eng::Canvas>()->worldCamera = camera;
    eng::GameObject* title = canvasObject->CreateChild("Title");
    title->rectTransform().SetSizeDelta({1000, 200});
    auto* label = title->AddComponent<eng::TextLabel>();
    label->text = "Tovalin";
    label->fontSize = 140;
    label->alignment = eng::TextAnchor::MiddleCenter;
  });
  return eng::RunApp(*options, "Main");
}
