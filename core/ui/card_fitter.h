// Keeps a card only as tall as what is shown on it: a form whose lower
// buttons are hidden (no web sign-in offered) ends under its last control
// instead of in an empty stretch.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

// On the card's own object. The card's top edge stays where the scene put
// it; its bottom edge goes `Padding` units below the lowest active object of
// `Contents` (siblings of the card, placed by their centres like it). Sets
// nothing while that is so already, so a still card draws nothing new.
// Main thread only.
class CardFitter : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> Contents;
  float Padding = 60;

  // Fits the card now; also done before every frame.
  void Fit();

 protected:
  void Start() override { Fit(); }
  void Update() override { Fit(); }
};
