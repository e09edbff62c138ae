// The screen size store.
#include "engine/base/screen.h"

namespace eng {
namespace {
int gWidth = 1080;
int gHeight = 1920;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::SetSize(int width, int height) {
  gWidth = width < 1 ? 1 : width;
  gHeight = height < 1 ? 1 : height;
}

}  // namespace eng
