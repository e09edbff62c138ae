// A one-shot spray of sprites (a pick-up, a lost life): particles fly out
// from the object's pivot, fade and vanish, and the object goes with them.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/render/sprite.h"

namespace eng {

// Emits `count` particles on its first frame (or on Play) in random
// directions (eng::Random) at `speed` canvas units per second; each lives
// `lifetime` seconds, fading from `color` to transparent (its colour's alpha
// is what the renderer draws with). When the last one
// is gone the object is destroyed (unless destroyWhenDone is off). The
// renderer draws particles() at their local positions: particle i shows
// sprites[i % sprites.size()] when `sprites` is set, else `sprite`, else a
// plain square, `size` units wide times its scale, turned by its rotation.
// The shaping settings (spin, gravity, jitter, scale) vary particles by a
// hash of their index and direction, never by further random draws, so a
// burst takes exactly `count` draws from eng::Random whatever its look.
// Everything runs on the scene clock (Time::deltaTime). Main thread only.
class ParticleBurst : public Component {
 public:
  struct Particle {
    Vec2 position{};  // local to the object's pivot
    Vec2 velocity{};
    float age = 0;
    Color color{};
    float rotation = 0;  // degrees, counter-clockwise
    float spin = 0;      // degrees per second
    float scale = 1;     // times `size`, now
    float startScale = 1;
    int spriteIndex = 0;  // into `sprites`
  };

  int count = 12;
  float lifetime = 0.6f;
  float speed = 300;
  float size = 24;
  Color color = Color::White();
  SpriteHandle sprite;
  // Shapes to cycle through, one per particle (shards, crumbs, sparks).
  std::vector<SpriteHandle> sprites;
  // Each particle turns at up to this many degrees per second either way,
  // from a random start angle; 0 keeps particles upright.
  float spin = 0;
  // Added to every particle's velocity each second (units/s^2; y is up).
  Vec2 gravity{};
  // Spread of speeds and sizes: each particle gets between (1 - jitter) and
  // 1 times `speed` and `size`. 0 gives all the same.
  float speedJitter = 0;
  float sizeJitter = 0;
  // The scale a particle reaches at the end of its life (1: constant).
  float endScale = 1;
  // Added to every particle's starting velocity (a shower thrown upwards).
  Vec2 drift{};
  // The share of its life a particle stays at full strength before it
  // starts to fade (0: it fades from the start).
  float holdShare = 0;
  bool destroyWhenDone = true;

  // Starts a new burst, replacing what is still flying.
  void Play();
  const std::vector<Particle>& particles() const { return mParticles; }
  bool isPlaying() const { return !mParticles.empty(); }
  // The sprite particle `p` shows (null: a plain square).
  const Sprite* SpriteOf(const Particle& p) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<Particle> mParticles;
  bool mPlayed = false;
};

}  // namespace eng
