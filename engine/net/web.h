// The game's one HTTP client, pumped once a frame in the input phase. Game
// code sends through here: with an owner, whose destruction aborts the
// request, or from a routine with `co_await Web::Send(...)`, whose stop aborts
// it. Main thread only.
#pragma once

#include <memory>

#include "engine/net/http_client.h"
#include "engine/scene/ref.h"
#include "engine/render/texture.h"

namespace eng {

class World;

struct Web {
  // Creates the client on `transport` (nullptr: the real network) and pumps
  // it once a frame in `world`. Replaces any earlier client, aborting what
  // it had in flight.
  static void Install(World& world, std::unique_ptr<HttpTransport> transport = nullptr,
                      HttpOptions options = {});
  // Drops the client (aborting what is in flight).
  static void Uninstall();
  static bool installed();
  static HttpClient* client();

  // Sends `request`. With an owner, the request is aborted when the owner is
  // destroyed and `callback` never runs after that. Without a client one is
  // installed on the current world.
  static std::shared_ptr<HttpOperation> Send(const HttpRequest& request, const Object* owner = nullptr,
                                             HttpCallback callback = {});

  // Downloads an image (PNG or JPEG) and decodes it into a texture. The
  // callback gets the texture, or nullptr and the error text (network,
  // HTTP status or undecodable data). Same owner rule as Send.
  using TextureCallback = std::function<void(SharedTexture texture, const std::string& error)>;
  static std::shared_ptr<HttpOperation> DownloadTexture(const std::string& url, const Object* owner,
                                                        TextureCallback callback);
};

}  // namespace eng
