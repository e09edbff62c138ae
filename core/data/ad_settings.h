// Server-sent records kept by the player-data store: the ad settings and the
// stats screen's social links.
#pragma once

#include <optional>
#include <string>

#include "engine/base/json.h"

// The server's ad settings, read from "adconfig" by these field names.
struct AdSettings {
  bool AdsEnabled = true;
  std::string BannerContent;   // empty: none
  // Missing unless the server sends it; an empty link sent by the server
  // still replaces the banner's own.
  std::optional<std::string> AdLinkUrl;
  std::string AdItemImageUrl;  // empty: none
  std::string GameOverVideo;   // empty: none
  std::string PreGameVideo;    // empty: none

  // Reads an object by the field names; missing members keep the defaults.
  // Returns false with `error` set when the value is not an object or a
  // member does not convert (members read before it stay set in `out`).
  static bool FromJson(const eng::Json& value, AdSettings* out, std::string* error);
  eng::Json ToJson() const;
};

enum class SocialType : int { twitch = 0, youtube = 1, titkok = 2 };

// One social link of the stats screen.
struct EventSocialInfo {
  bool enabled = true;
  int social = 0;  // a SocialType
  std::string label;
  std::string link;

  // The record with the host channel's handle and page as label and link.
  static EventSocialInfo WithDefaults();
  // Reads an object under the field names; missing members keep the defaults.
  static bool FromJson(const eng::Json& value, EventSocialInfo* out, std::string* error);
};
