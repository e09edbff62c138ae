// The pending-purchase reader: whatever "PendingItems" holds, the store
// reads it or treats it as empty.
#include "core/data/pref_keys.h"
#include "fuzz_support.h"
#include "store/iap_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::UseOwnDataFolder();
  eng::SavedSettings::SetString(PrefKeys::PendingItems, fuzz::AsText(data, size));
  (void)IAPManager::PendingItemsForTests();
  return 0;
}
