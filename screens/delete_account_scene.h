// The "DeleteAccount" scene: the account deletion screen laid out for a phone
// held upright (the 1080 by 1920 canvas).
#pragma once

// Registers "DeleteAccount" with the scene registry. Call once at program
// start, before the first scene loads.
void RegisterDeleteAccountScene();
