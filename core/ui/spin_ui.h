// A spinning decoration: turns an element at a steady rate.
#pragma once

#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"

// Each frame Parent turns about its own axes by Direction x (frame time x 60
// x Speed) degrees: 60 degrees a second about z with the defaults. Main
// thread only.
class SpinUI : public eng::Component {
 public:
  float Speed = 1;
  eng::Ref<eng::GameObject> Parent;
  eng::Vec3 Direction{0, 0, 1};

 protected:
  void Update() override;
};
