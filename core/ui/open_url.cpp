// Opening the page behind a link button.
#include "core/ui/open_url.h"

#include "engine/base/client_config.h"
#include "engine/net/url_opener.h"

// Builds the default link from the configured site, dropping its trailing slashes so that exactly
// one precedes the file name.
std::string OpenURL::DefaultURL() {
  std::string site = eng::ClientConfig::WebsiteUrl();
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site + "/Terms-and-Conditions.pdf";
}

bool OpenURL::TryAndOpenURL() { return eng::OpenURL(URL); }
