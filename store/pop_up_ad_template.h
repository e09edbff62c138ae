// The packaged template of the pop-up video ad, "Prefabs/UI/PopUpAd": what a
// player sees over the screen while an ad runs.
#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

// Builds the pop-up under `parent` (a root of the active scene when null) and
// returns its root, which carries the PopUpAd with every field set. The root
// stretches over its parent; under it, in drawing order: the tap area (a black
// backdrop that takes taps on the video), the video image (showing the
// player's texture, letting taps through), the video player's object and the
// close button in the top right corner. Main thread only.
eng::GameObject* BuildPopUpAd(eng::World& world, eng::GameObject* parent);

// Registers BuildPopUpAd as "Prefabs/UI/PopUpAd". Start-up calls it; calling
// it again changes nothing.
void RegisterPopUpAdTemplate();
