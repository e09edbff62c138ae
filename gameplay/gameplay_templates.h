// The packaged object templates of the play field: the grid node, the heart,
// the finger, the seven grid items and the death effects, drawn as plain
// coloured shapes and labels.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

namespace gameplay_templates {

inline constexpr const char* kNode = "Gameplay/FingerNode";
inline constexpr const char* kHeart = "Gameplay/LifeIcon";
inline constexpr const char* kFinger = "Gameplay/Finger";
inline constexpr const char* kPlayerDeathEffect = "ParticleSystems/DeathAnimation_Player";
// Node template size; GetSpriteSize(n) = 120 (n - 1) + this on a default grid.
inline constexpr float kNodeSize = 100;
inline constexpr float kHeartSize = 80;

// Registers every template (idempotent).
void Register();

// A plain colour image on `object` that lets pointers through.
eng::Image* Fill(eng::GameObject* object, eng::Color color);

}  // namespace gameplay_templates
