// The back key as an event.
#include "core/ui/on_mobile_back_btn.h"

#include "engine/ui/input.h"

void OnMobileBackBtn::Update() {
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) OnBackButtonPressed.Invoke();
}
