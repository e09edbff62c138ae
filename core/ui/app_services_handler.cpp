// The empty app-services hook.
#include "core/ui/app_services_handler.h"

namespace {
// Already finished when handed out.
class DoneOperation : public eng::AsyncOperation {
 public:
  DoneOperation() { Complete(); }
};
}  // namespace

eng::Ref<AppServicesHandler> AppServicesHandler::sInstance;

void AppServicesHandler::InitializeAppServices() {
  // A repeated call by the current holder passes this test and simply claims again; without the
  // second condition the holder would destroy itself.
  if (sInstance && sInstance.get() != this) {
    eng::Destroy(this);
    return;
  }
  sInstance = this;
}

std::shared_ptr<eng::AsyncOperation> AppServicesHandler::CheckDependency() { return std::make_shared<DoneOperation>(); }
