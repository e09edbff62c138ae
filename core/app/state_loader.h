// The scene loader for screens: adopts a screen's State from its scene.
#pragma once

#include "core/app/scene_loader.h"
#include "core/app/state.h"

class StateLoader : public SceneLoader<State> {};
