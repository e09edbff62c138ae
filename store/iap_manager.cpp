// The purchase manager's claim; purchasing itself is not in this build.
#include "store/iap_manager.h"

#include "engine/log.h"

eng::Ref<IAPManager> IAPManager::sInstance;

void IAPManager::Setup() {
  if (sInstance && sInstance.get() != this) {
    eng::Destroy(this);
    return;
  }
  sInstance = this;
  eng::Log::Info("[IAPManager] In-app purchases are not available in this build");
}
