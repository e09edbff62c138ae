// A one-shot spray of sprites (a pick-up, a lost life): particles fly out
// from the object's pivot, fade and vanish, and the object goes with them.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/render/sprite.h"

namespace eng {

// Emits `count` particles on its first frame (unless playOnStart is off) or
// on Play, in random directions (eng::Random) at `speed` canvas units per
// second, each off by up to `speedSpread` of it, pulled by `gravity`
// (canvas units per second squared, y up); each lives
// `lifetime` seconds, fading from `color` to transparent. When the last one
// is gone the object is destroyed (unless destroyWhenDone is off). The
// renderer draws particles() at their local positions. Main thread only.
class ParticleBurst : public Component {
 public:
  struct Particle {
    Vec2 position{};  // local to the object's pivot
    Vec2 velocity{};
    float age = 0;
    Color color{};
  };

  int count = 12;
  float lifetime = 0.6f;
  float speed = 300;
  float size = 24;
  Color color = Color::White();
  SpriteHandle sprite;
  bool destroyWhenDone = true;
  bool playOnStart = true;
  float speedSpread = 0;  // 0 to 1
  Vec2 gravity{};

  // Starts a new burst, replacing what is still flying.
  void Play();
  const std::vector<Particle>& particles() const { return mParticles; }
  bool isPlaying() const { return !mParticles.empty(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<Particle> mParticles;
  bool mPlayed = false;
};

}  // namespace eng
