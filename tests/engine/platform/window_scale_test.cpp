// The window's picture when the frame is larger than the window: filtered,
// so one-pixel strokes shrink to grey instead of dropping out.
#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

SDL_Surface* Surface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }

std::uint32_t& Pixel(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}

TEST(WindowScale, AShrunkFrameKeepsThinStrokesAsGrey) {
  // Black with a white one-pixel column every second pixel: a nearest-
  // neighbour halving shows only black or only white.
  SDL_Surface* frame = Surface(64, 64);
  SDL_Surface* out = Surface(32, 32);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(out, nullptr);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) Pixel(frame, x, y) = x % 2 == 1 ? 0xFFFFFFFFu : 0xFF000000u;
  }
  ASSERT_TRUE(eng::Window::ScaleFrame(frame, out, 0, 0, 32, 32));
  int grey = 0;
  for (int x = 1; x < 31; ++x) {
    const int red = (Pixel(out, x, 16) >> 16) & 0xFF;
    if (red > 40 && red < 215) ++grey;
  }
  EXPECT_GE(grey, 25) << "the strokes were dropped or kept whole instead of blended";
  SDL_FreeSurface(frame);
  SDL_FreeSurface(out);
}

TEST(WindowScale, AFrameOfTheWindowsSizeIsCopiedAsItIs) {
  SDL_Surface* frame = Surface(8, 8);
  SDL_Surface* out = Surface(10, 10);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) Pixel(frame, x, y) = 0xFF000000u | static_cast<std::uint32_t>(x * 30 + y);
  }
  ASSERT_TRUE(eng::Window::ScaleFrame(frame, out, 1, 2, 8, 8));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(out, x + 1, y + 2), Pixel(frame, x, y));
  }
  SDL_FreeSurface(frame);
  SDL_FreeSurface(out);
}

}  // namespace
