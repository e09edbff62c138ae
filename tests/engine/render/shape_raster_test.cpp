// Shapes as pixels: anti-aliased edges, rounded corners, borders, rings,
// gradients, soft edges, SVG art with straight alpha, and nine-slices.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/render_target.h"
#include "engine/render/shape_raster.h"
#include "engine/render/svg_raster.h"

namespace {

using eng::Rgba8;
using eng::ShapeStyle;

ShapeStyle Solid(Rgba8 color, float radius = 0) {
  ShapeStyle s;
  s.color = color;
  s.radius = radius;
  return s;
}

TEST(ShapeRaster, SquareCornersFillEveryPixelOpaque) {
  auto t = eng::RasterizeShape(8, 5, Solid({10, 20, 30, 255}));
  ASSERT_TRUE(t);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(t->GetPixel(x, y), (Rgba8{10, 20, 30, 255})) << x << "," << y;
}

TEST(ShapeRaster, RoundedCornerIsTransparentOutsideAndPartialOnTheArc) {
  auto t = eng::RasterizeShape(40, 40, Solid({255, 0, 0, 255}, 12));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetPixel(0, 0).a, 0);               // beyond the arc
  EXPECT_EQ(t->GetPixel(20, 20).a, 255);           // the middle
  EXPECT_EQ(t->GetPixel(20, 0).a, 255);            // a straight edge is flush
  // Along the corner's diagonal the arc crosses pixels partly: some pixel
  // there has a fraction of full alpha, and its colour stays pure red.
  bool partial = false;
  for (int i = 0; i < 12; ++i) {
    const Rgba8 p = t->GetPixel(i, i);
    if (p.a > 0 && p.a < 255) {
      partial = true;
      EXPECT_EQ(p.r, 255);
      EXPECT_EQ(p.g, 0);
    }
  }
  EXPECT_TRUE(partial);
}

TEST(ShapeRaster, CoverageAtTheEdgeIsTheCoveredArea) {
  // A circle of radius 50 centred in a 100 box: a pixel whose centre lies on
  // the circle is half covered; one a pixel inside is full, a pixel out is empty.
  ShapeStyle circle;
  circle.kind = ShapeStyle::Kind::Ellipse;
  EXPECT_NEAR(eng::ShapeCoverage(50, 0, 100, 100, circle), 0.5f, 0.02f);
  EXPECT_NEAR(eng::ShapeCoverage(50, 1, 100, 100, circle), 1.0f, 0.02f);
  EXPECT_NEAR(eng::ShapeCoverage(50, -1, 100, 100, circle), 0.0f, 0.02f);
  // The estimated ellipse distance is exact on its outline too.
  EXPECT_NEAR(eng::ShapeCoverage(0, 25, 200, 50, circle), 0.5f, 0.02f);
  EXPECT_NEAR(eng::ShapeCoverage(100, 0, 200, 50, circle), 0.5f, 0.02f);
}

TEST(ShapeRaster, CircleAreaMatchesPiRSquared) {
  ShapeStyle circle;
  circle.kind = ShapeStyle::Kind::Ellipse;
  auto t = eng::RasterizeShape(64, 64, circle);
  ASSERT_TRUE(t);
  double area = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) area += t->GetPixel(x, y).a / 255.0;
  EXPECT_NEAR(area, 3.14159265 * 32 * 32, 6.0);
}

TEST(ShapeRaster, BorderDrawsInsideTheEdgeAroundTheFill) {
  ShapeStyle s = Solid({255, 255, 255, 255}, 6);
  s.borderWidth = 4;
  s.borderColor = {0, 0, 255, 255};
  auto t = eng::RasterizeShape(60, 30, s);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetPixel(30, 1), (Rgba8{0, 0, 255, 255}));    // in the border band
  EXPECT_EQ(t->GetPixel(30, 2), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(t->GetPixel(30, 15), (Rgba8{255, 255, 255, 255}));  // the fill
  EXPECT_EQ(t->GetPixel(58, 15), (Rgba8{0, 0, 255, 255}));   // right side too
  EXPECT_EQ(t->GetPixel(30, 5), (Rgba8{255, 255, 255, 255}));
}

TEST(ShapeRaster, RingIsAnEllipseWithATransparentMiddle) {
  ShapeStyle ring;
  ring.kind = ShapeStyle::Kind::Ellipse;
  ring.color = {0, 0, 0, 0};
  ring.borderWidth = 5;
  ring.borderColor = {0, 200, 0, 255};
  auto t = eng::RasterizeShape(50, 50, ring);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetPixel(25, 25).a, 0);
  EXPECT_EQ(t->GetPixel(25, 2), (Rgba8{0, 200, 0, 255}));
  EXPECT_EQ(t->GetPixel(0, 0).a, 0);
  // The ring's inner edge is anti-aliased too: alpha, not colour, falls off.
  const Rgba8 inner = t->GetPixel(25, 5);
  EXPECT_GT(inner.a, 0);
  EXPECT_LT(inner.a, 255);
  EXPECT_EQ(inner.g, 200);
}

TEST(ShapeRaster, VerticalAndRadialGradients) {
  ShapeStyle v = Solid({0, 0, 0, 255});
  v.fill = ShapeStyle::Fill::Vertical;
  v.color2 = {255, 255, 255, 255};
  auto t = eng::RasterizeShape(4, 101, v);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetPixel(1, 0).r, 0);
  EXPECT_NEAR(t->GetPixel(1, 50).r, 128, 1);
  EXPECT_EQ(t->GetPixel(1, 100).r, 255);

  ShapeStyle r = Solid({255, 255, 255, 255});
  r.kind = ShapeStyle::Kind::Ellipse;
  r.fill = ShapeStyle::Fill::Radial;
  r.color2 = {255, 0, 0, 255};
  auto c = eng::RasterizeShape(100, 100, r);
  ASSERT_TRUE(c);
  EXPECT_GT(c->GetPixel(50, 50).g, 245);
  EXPECT_NEAR(c->GetPixel(75, 50).g, 128, 4);
  EXPECT_LT(c->GetPixel(98, 50).g, 15);
}

TEST(ShapeRaster, GradientToTransparentKeepsItsColourStraight) {
  // Mixing in premultiplied form keeps a fade to transparent from going grey.
  ShapeStyle v = Solid({255, 0, 0, 255});
  v.fill = ShapeStyle::Fill::Vertical;
  v.color2 = {0, 0, 0, 0};
  auto t = eng::RasterizeShape(2, 11, v);
  ASSERT_TRUE(t);
  const Rgba8 mid = t->GetPixel(0, 5);
  EXPECT_NEAR(mid.a, 128, 1);
  EXPECT_EQ(mid.r, 255);
}

TEST(ShapeRaster, SoftEdgeFadesSmoothlyForShadows) {
  ShapeStyle s = Solid({0, 0, 0, 128}, 10);
  s.softness = 20;
  auto t = eng::RasterizeShape(100, 100, s);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetPixel(50, 0).a, 0);
  EXPECT_EQ(t->GetPixel(50, 50).a, 128);
  int previous = -1;
  for (int y = 0; y <= 20; ++y) {  // rises steadily across the soft band
    const int a = t->GetPixel(50, y).a;
    EXPECT_GE(a, previous) << y;
    previous = a;
  }
  EXPECT_GT(t->GetPixel(50, 10).a, 30);
  EXPECT_LT(t->GetPixel(50, 10).a, 100);
}

TEST(ShapeRaster, RefusesImpossibleSizes) {
  EXPECT_EQ(eng::RasterizeShape(0, 10, ShapeStyle{}), nullptr);
  EXPECT_EQ(eng::RasterizeShape(10, -1, ShapeStyle{}), nullptr);
}

TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
  // A 3 x 3 source: a distinct colour per cell, one texel border.
  auto source = eng::Texture::Create(3, 3);
  ASSERT_TRUE(source);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      source->SetPixel(x, y, Rgba8{static_cast<std::uint8_t>(x * 100), static_cast<std::uint8_t>(y * 100), 0, 255});
  auto target = eng::RenderTarget::Create(40, 20);
  ASSERT_TRUE(target);
  eng::DrawNineSlice(*target, *source, {1, 1, 1, 1}, eng::RectF{0, 0, 40, 20}, 4);
  const auto& t = *target->texture();
  EXPECT_EQ(t.GetPixel(0, 0), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(t.GetPixel(3, 3), (Rgba8{0, 0, 0, 255}));     // corner is 4 x 4
  EXPECT_EQ(t.GetPixel(4, 4), (Rgba8{100, 100, 0, 255}));  // middle begins
  EXPECT_EQ(t.GetPixel(35, 15), (Rgba8{100, 100, 0, 255}));
  EXPECT_EQ(t.GetPixel(36, 16), (Rgba8{200, 200, 0, 255}));
  EXPECT_EQ(t.GetPixel(20, 1), (Rgba8{100, 0, 0, 255}));   // top edge stretches
  EXPECT_EQ(t.GetPixel(39, 10), (Rgba8{200, 100, 0, 255}));
}

TEST(SvgRaster, UnpremultipliesSoEdgesKeepTheirColour) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
      "<circle cx='5' cy='5' r='4.3' fill='#ff8000'/></svg>";
  std::string error;
  auto doc = eng::SvgDocument::Parse(
      std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()), &error);
  ASSERT_TRUE(doc) << error;
  EXPECT_FLOAT_EQ(doc->intrinsicWidth(), 10);
  auto t = doc->Rasterize(40, 40);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetPixel(20, 20), (Rgba8{255, 128, 0, 255}));
  EXPECT_EQ(t->GetPixel(0, 0).a, 0);
  int partial = 0;
  for (int x = 0; x < 20; ++x) {
    const Rgba8 p = t->GetPixel(x, 20);
    if (p.a > 0 && p.a < 255) {
      ++partial;
      EXPECT_GE(p.r, 250) << x;  // premultiplied output would read darker
      EXPECT_NEAR(p.g, 128, 6) << x;
    }
  }
  EXPECT_GT(partial, 0);
}

TEST(SvgRaster, BadFilesGiveAnErrorNotACrash) {
  std::string error;
  EXPECT_EQ(eng::SvgDocument::Load("/nonexistent/heart.svg", &error), nullptr);
  EXPECT_FALSE(error.empty());
  const std::string junk = "<svg><circle";
  error.clear();
  auto doc = eng::SvgDocument::Parse(std::span(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()), &error);
  EXPECT_EQ(doc, nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
