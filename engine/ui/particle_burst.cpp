// Particle burst simulation.
#include "engine/ui/particle_burst.h"

#include <cmath>
#include <numbers>

#include "engine/base/random.h"
#include "engine/scene/time.h"

namespace eng {

void ParticleBurst::Start() {
  if (!mPlayed && playOnStart) Play();
}

void ParticleBurst::Play() {
  mPlayed = true;
  mParticles.clear();
  mParticles.reserve(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) {
    const float angle = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    const float spread = Clamp01(speedSpread);
    const float v = spread > 0 ? speed * Random::Range(1 - spread, 1 + spread) : speed;
    mParticles.push_back(Particle{{}, {std::cos(angle) * v, std::sin(angle) * v}, 0, color});
  }
}

void ParticleBurst::Update() {
  if (!mPlayed) return;
  const float dt = static_cast<float>(Time::deltaTime());
  for (Particle& p : mParticles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.color = color;
    p.color.a = color.a * (lifetime > 0 ? Clamp01(1 - p.age / lifetime) : 0);
  }
  std::erase_if(mParticles, [this](const Particle& p) { return p.age >= lifetime; });
  if (mParticles.empty() && destroyWhenDone) Destroy(&gameObject());
}

}  // namespace eng
