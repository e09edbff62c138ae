// The web sign-in's returned links: any link is taken or ignored, and what
// is logged of it is masked.
#include "engine/platform/deep_links.h"
#include "fuzz_support.h"
#include "screens/login_deep_link_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::UseOwnDataFolder();
  const std::string link(fuzz::AsText(data, size));
  LoginDeepLinkHandler::OnDeepLinkActivated(link);
  LoginDeepLinkHandler::OnDeepLinkActivated("kesk2://?" + link);
  (void)LoginDeepLinkHandler::MaskLinkForLog(link);
  (void)eng::DeepLinks::IsAppLink(link);
  LoginDeepLinkHandler::ResetForTests();
  return 0;
}
