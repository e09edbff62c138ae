// The scenes of the menu, the rules and the stats screens, laid out for a
// phone held upright (the 1080 by 1920 canvas).
#pragma once

// Registers "MainMenu", "HowToPlay" and "Stats" with the scene registry.
void RegisterMenuScenes();
