// Reading the ad settings and social links from the server's JSON.
#include "core/data/ad_settings.h"

#include "engine/base/client_config.h"

namespace {

// Copies members of parsed server JSON into plain records and writes the ad settings back out. The
// small readers share one contract: an absent member counts as success and leaves the field alone,
// and a value that does not convert fails with the key put before the reason. The FromJson
// functions stop at the first failure, so a failed read can leave a record partly filled.
bool ReadText(const eng::Json& object, const char* key, std::string* field, std::string* error) {
  if (!object.contains(key)) return true;
  std::string why;
  auto text = eng::json::TryToString(object.at(key), &why);
  if (!text) {
    *error = std::string(key) + ": " + why;
    return false;
  }
  *field = *text;
  return true;
}

bool ReadBool(const eng::Json& object, const char* key, bool* field, std::string* error) {
  if (!object.contains(key)) return true;
  std::string why;
  auto flag = eng::json::TryToBool(object.at(key), &why);
  if (!flag) {
    *error = std::string(key) + ": " + why;
    return false;
  }
  *field = *flag;
  return true;
}

bool ReadOptionalText(const eng::Json& object, const char* key, std::optional<std::string>* field,
                      std::string* error) {
  // Checked here as well as in ReadText, which also returns true for an absent member; without
  // this the field would be set to an empty text instead of staying unset.
  if (!object.contains(key)) return true;
  std::string text;
  if (!ReadText(object, key, &text, error)) return false;
  *field = std::move(text);
  return true;
}

}  // namespace

bool AdSettings::FromJson(const eng::Json& value, AdSettings* out, std::string* error) {
  if (!value.is_object()) {
    *error = "ad settings must be a JSON object, not " + eng::json::Dump(value);
    return false;
  }
  // Evaluated left to right: with a bad AdLinkUrl, AdsEnabled and BannerContent are already in
  // `out`, and the three members after it are untouched.
  return ReadBool(value, "AdsEnabled", &out->AdsEnabled, error) &&
         ReadText(value, "BannerContent", &out->BannerContent, error) &&
         ReadOptionalText(value, "AdLinkUrl", &out->AdLinkUrl, error) &&
         ReadText(value, "AdItemImageUrl", &out->AdItemImageUrl, error) &&
         ReadText(value, "GameOverVideo", &out->GameOverVideo, error) &&
         ReadText(value, "PreGameVideo", &out->PreGameVideo, error);
}

eng::Json AdSettings::ToJson() const {
  eng::Json j = eng::Json::object();
  j["AdsEnabled"] = AdsEnabled;
  j["BannerContent"] = BannerContent;
  // Written only when set, so a missing link and an empty one stay distinct.
  if (AdLinkUrl) j["AdLinkUrl"] = *AdLinkUrl;
  j["AdItemImageUrl"] = AdItemImageUrl;
  j["GameOverVideo"] = GameOverVideo;
  j["PreGameVideo"] = PreGameVideo;
  return j;
}

EventSocialInfo EventSocialInfo::WithDefaults() {
  EventSocialInfo info;
  info.label = eng::ClientConfig::HostChannelHandle();
  info.link = eng::ClientConfig::HostChannelUrl();
  return info;
}

bool EventSocialInfo::FromJson(const eng::Json& value, EventSocialInfo* out, std::string* error) {
  if (!value.is_object()) {
    *error = "a social entry must be a JSON object, not " + eng::json::Dump(value);
    return false;
  }
  if (!ReadBool(value, "enabled", &out->enabled, error)) return false;
  if (value.contains("social")) {
    std::string why;
    auto n = eng::json::TryToInt(value.at("social"), &why);
    if (!n) {
      *error = "social: " + why;
      return false;
    }
    out->social = *n;
  }
  // A missing label or link keeps what the caller put in `out`, so a record seeded by WithDefaults
  // keeps the host channel's.
  return ReadText(value, "label", &out->label, error) && ReadText(value, "link", &out->link, error);
}
