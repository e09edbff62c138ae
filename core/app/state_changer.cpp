// Screen buttons.
#include "core/app/state_changer.h"

#include "core/app/state_manager.h"

// Turns a button press into a guarded screen request, which may be refused.
void StateChanger::ChangeState() { StateManager::LoadState(state, nullptr); }
