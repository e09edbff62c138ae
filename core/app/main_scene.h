// The first scene: the long-lived objects the whole run depends on.
#pragma once

#include "engine/scene/scene.h"

class Main;

// Builds the first scene's objects: the camera, and "Main" (with `Main`) and
// its managers "StateManager", "CameraBackgroundSetter" and
// "PlayerDataManager", wired to each other, "AndroidNativePopupHandler" for
// the native dialogs' answers, and registers the loading overlay's and the
// share images' templates. Returns the Main component, whose start-up runs once
// the build ends; the caller fills Main's purchase and deep-link hooks
// before returning from its scene builder.
Main* BuildMainScene(eng::Scene& scene);
