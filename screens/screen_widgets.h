// The shared widgets several screens carry: the sponsor banner, the sponsor
// drawer and the news ticker strip, each built as one small object tree.
#pragma once

#include "engine/base/math.h"
#include "store/ad_image.h"

class NewsTickerText;
class PopUpDrawer;

namespace eng {
class GameObject;
}

namespace ui {

// A banner of `size` centred `center` units from the parent's centre: a text
// variant and a picture variant, both under one button that opens the
// sponsor's page. Which shows is decided by the ad settings when it starts.
AdImage* SponsorBanner(eng::GameObject* parent, eng::Vec2 center, eng::Vec2 size,
                       AdImage::AdType type = AdImage::AdType::Text);

// A drawer over the whole parent: a blocker that closes it on a tap, and a
// panel along the bottom edge that grows to `openHeight` with the sponsor
// banner and a close button. Closed until its ShowDrawer or ToggleDrawer.
PopUpDrawer* SponsorDrawer(eng::GameObject* parent, float openHeight);

// A strip `height` units high across the parent, centred `y` units from its
// centre, scrolling the store's ticker messages right to left.
NewsTickerText* NewsTickerStrip(eng::GameObject* parent, float y, float height);

}  // namespace ui
