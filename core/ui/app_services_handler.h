// The start-up hook an outside app-services kit would use. This game ships
// no such kit, so the hook claims itself and does nothing else.
#pragma once

#include "engine/scene/async_operation.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <memory>

// Main thread only.
class AppServicesHandler : public eng::Component {
 public:
  static eng::Ref<AppServicesHandler> sInstance;

  // Claims sInstance; a later claimant destroys only this component.
  void InitializeAppServices();
  // Completes at once and does nothing.
  static std::shared_ptr<eng::AsyncOperation> CheckDependency();
};
