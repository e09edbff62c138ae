// The localization loader: a cached translation text of any shape is taken
// or refused whole, and every term it brought can be shown.
#include "core/text/localization_manager.h"
#include "engine/base/json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::UseOwnDataFolder();
  const std::string text(fuzz::AsText(data, size));
  LocalizationManager::ResetForTests();
  if (LocalizationManager::LoadDownloadedTerms(text)) {
    // Terms are shown with their arguments filled in; any term name will do.
    if (auto parsed = eng::json::Parse(text); parsed && parsed->is_object()) {
      for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        (void)LocalizationManager::getLocalization(it.key(), {"{0}", "{1}{2}"});
      }
    }
  }
  (void)LocalizationManager::getLocalization(text, {"a", "b", "c"});
  return 0;
}
