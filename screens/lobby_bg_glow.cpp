// The lobby's background glows.
#include "screens/lobby_bg_glow.h"

#include <cmath>

// Paints the glow with its alpha snapped to whole steps and skips a result of 0: at a step of
// 0.25, 0.1 draws nothing and 0.2 draws as 0.25.
float LobbyBgGlow::DrawnAlpha(float alpha, float step) {
  if (!(step > 0)) return alpha;
  return std::round(alpha / step) * step;
}

void LobbyBgGlow::Paint(eng::DrawList& target, const eng::Quad& quad, const eng::DrawOptions& options) const {
  eng::DrawOptions drawn = options;
  drawn.alpha = DrawnAlpha(options.alpha, alphaStep);
  if (drawn.alpha <= 0) return;
  mArt.Paint(*this, style, target, quad, drawn);
}
