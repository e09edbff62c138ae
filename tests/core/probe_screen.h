// Screens for the state-machine tests: a base screen that counts its starts
// and keeps the configuration it got, in scenes registered by name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/app/state.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/scene.h"

namespace coretest {

class ProbeScreen : public State {
 public:
  // Every start of any probe, by screen name, with its configuration.
  struct Start {
    std::string name;
    StateConfigPtr config;
  };
  static inline std::vector<Start> starts;
  static inline float alphaAtEnd = -1;

  void InitState(StateConfigPtr config) override {
    starts.push_back({StateName, config});
    State::InitState(config);
  }
  void OnCompleteEndAnimation() override {
    alphaAtEnd = UICanvasGroup ? UICanvasGroup->alpha : -1;
    State::OnCompleteEndAnimation();
  }
};

// Registers a scene `name` whose first root holds a probe screen of that name
// and whose second root holds none (so the loader must destroy it). With
// `screens` 2, both roots hold a screen; with 0, neither does.
inline void RegisterProbeScene(const std::string& name, int screens = 1) {
  eng::SceneRegistry::Register(name, [name, screens](eng::Scene& scene) {
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* root = scene.CreateRoot(name + "Root" + std::to_string(i));
      if (i < screens) {
        auto* group = root->AddComponent<eng::CanvasGroup>();
        group->alpha = 0.5f;
        auto* screen = root->AddComponent<ProbeScreen>();
        screen->StateName = name + (i == 0 ? "" : "#2");
        screen->UICanvasGroup = group;
        screen->CameraColor = eng::Color(0.1f * static_cast<float>(name.size() % 10), 0.2f, 0.3f, 1);
      } else {
        root->CreateChild("decoration");
      }
    }
  });
}

}  // namespace coretest
