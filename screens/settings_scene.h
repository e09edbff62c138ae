// The settings screen's scene, laid out for a phone held upright.
#pragma once

// Registers the scene "Settings" with the scene registry.
void RegisterSettingsScene();
