// In-app purchases of lives for real money.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

// The purchase manager. This build has no purchase service: Setup claims the
// manager and says so in the log; nothing can be bought for money.
class IAPManager : public eng::Component {
 public:
  static eng::Ref<IAPManager> sInstance;

  // Claims the manager (a later claimant removes only its own component);
  // the winner would start purchasing.
  void Setup();
};
