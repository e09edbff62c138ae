// The game's executable: starts the engine with the first scene.
#include "engine/log.h"

int main() {
  eng::Log::Info("engine started");
  return 0;
}
