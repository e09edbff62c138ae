// The "Store" scene: the store screen laid out for a phone held upright (the
// 1080 by 1920 canvas), with its purchase buttons bound to the in-app
// purchases.
#pragma once

// Registers "Store" with the scene registry. Call once at program start,
// before the first scene loads.
void RegisterStoreScene();
