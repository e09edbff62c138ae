// Particle burst simulation.
#include "engine/ui/particle_burst.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/base/random.h"
#include "engine/scene/time.h"

namespace eng {
namespace {

// A well-mixed number in 0..1 from a particle's index and direction, for
// the look's variety without touching the shared random sequence.
float Hash01(int index, float angle, unsigned salt) {
  // `salt` gives one particle a separate value for each trait. The unsigned products wrap by
  // design.
  std::uint32_t h = static_cast<std::uint32_t>(index) * 0x9E3779B1u ^ salt * 0x85EBCA77u;
  h ^= static_cast<std::uint32_t>(static_cast<std::int64_t>(angle * 100000.0f));
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // A float holds 24 bits exactly, so the result spans 0 to 1 with both ends included.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

}  // namespace

void ParticleBurst::Start() {
  // A Play() called before the first frame is kept, not restarted.
  if (!mPlayed) Play();
}

void ParticleBurst::Play() {
  mPlayed = true;
  mParticles.clear();
  // A negative count would turn into a huge unsigned size here; the loop below simply runs zero
  // times.
  mParticles.reserve(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) {
    const float angle = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    // With speed 300, jitter 0.5 and a hash of 0.4, v is 300 * (1 - 0.2) = 240.
    const float v = speed * (1 - Clamp01(speedJitter) * Hash01(i, angle, 1));
    Particle p{{}, Vec2{std::cos(angle) * v, std::sin(angle) * v} + drift, 0, color};
    p.startScale = p.scale = 1 - Clamp01(sizeJitter) * Hash01(i, angle, 2);
    if (spin != 0) {
      p.rotation = 360 * Hash01(i, angle, 3);
      p.spin = spin * (2 * Hash01(i, angle, 4) - 1);
    }
    p.spriteIndex = sprites.empty() ? 0 : i % static_cast<int>(sprites.size());
    mParticles.push_back(p);
  }
}

const Sprite* ParticleBurst::SpriteOf(const Particle& p) const {
  if (!sprites.empty()) {
    // Wrapped again because `sprites` is public and may have shrunk since the burst began.
    const Sprite* s = sprites[static_cast<std::size_t>(p.spriteIndex) % sprites.size()].get();
    if (s && s->texture) return s;
  }
  return sprite && sprite->texture ? sprite.get() : nullptr;
}

void ParticleBurst::Update() {
  // Before the first burst the list is empty, and the last line would destroy the object.
  if (!mPlayed) return;
  const float dt = static_cast<float>(Time::deltaTime());
  for (Particle& p : mParticles) {
    p.age += dt;
    p.position += p.velocity * dt;
    p.velocity += gravity * dt;
    p.rotation = std::fmod(p.rotation + p.spin * dt, 360.0f);
    const float life = lifetime > 0 ? Clamp01(p.age / lifetime) : 1;
    p.scale = p.startScale * (1 + (endScale - 1) * life);
    p.color = color;
    const float hold = Clamp01(holdShare);
    // Full alpha until `life` passes `hold`, then a linear fade: hold 0.2 and life 0.6 give 0.4 /
    // 0.8, half of the colour's alpha.
    p.color.a = color.a * (lifetime > 0 && hold < 1 ? Clamp01((1 - life) / (1 - hold)) : 0);
  }
  std::erase_if(mParticles, [this](const Particle& p) { return p.age >= lifetime; });
  if (mParticles.empty() && destroyWhenDone) Destroy(&gameObject());
}

}  // namespace eng
