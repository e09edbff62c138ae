// The installed HTTP client and the owner check of its requests.
#include "engine/net/web.h"

#include <algorithm>
#include <vector>

#include "engine/net/fake_http_transport.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// Keeps one HTTP client for the process and ties its requests to the life of game objects.
// Web::Install() hooks PumpOnce() into a world's input phase; each pass aborts requests whose
// owner's token has lost its target, then pumps the client, which runs the callbacks. A record
// holds the operation weakly, so it keeps no finished request alive, and the token strongly, so it
// can still be read after the owner is gone.
struct Owned {
  std::weak_ptr<HttpOperation> op;
  std::shared_ptr<LifeToken> owner;
};

struct State {
  std::unique_ptr<HttpClient> client;
  std::vector<Owned> owned;
  std::shared_ptr<bool> alive;  // lets a world's hook outlive an uninstall
};

State& Current() {
  static State state;
  return state;
}

// Aborts requests whose owner is gone, then completes the finished ones.
void PumpOnce() {
  State& s = Current();
  if (!s.client) return;
  // The sweep runs before the pump, so a request whose owner died since the last frame is aborted
  // rather than completed. Dropping finished ones keeps the list from growing.
  std::erase_if(s.owned, [](const Owned& o) {
    auto op = o.op.lock();
    if (!op || op->isDone()) return true;
    if (!o.owner->target) {
      op->Abort();
      return true;
    }
    return false;
  });
  s.client->Pump();
}

}  // namespace

void Web::Install(World& world, std::unique_ptr<HttpTransport> transport, HttpOptions options) {
  // Expires the earlier hook's `alive` flag, so a second install does not pump twice a frame.
  Uninstall();
  State& s = Current();
  s.client = transport ? std::make_unique<HttpClient>(std::move(transport), options)
                       : std::make_unique<HttpClient>(options);
  s.alive = std::make_shared<bool>(true);
  // The hook must hold this weakly: a shared copy would keep the flag alive after Uninstall().
  std::weak_ptr<bool> alive = s.alive;
  world.AddFrameHook(FramePhase::Input, [alive] {
    if (alive.lock()) PumpOnce();
  });
}

void Web::Uninstall() {
  State& s = Current();
  s.owned.clear();
  s.client.reset();
  s.alive.reset();
}

bool Web::installed() { return Current().client != nullptr; }

HttpClient* Web::client() { return Current().client.get(); }

std::shared_ptr<HttpOperation> Web::Send(const HttpRequest& request, const Object* owner, HttpCallback callback) {
  State& s = Current();
  if (!s.client) {
    if (World* world = World::Current()) {
      Install(*world);
    } else {
      Log::Error("[Web] No world to run requests in; the request is dropped");
      static HttpClient offline(std::make_unique<FakeHttpTransport>());
      return offline.Send(request);
    }
  }
  if (!owner) return s.client->Send(request, std::move(callback));
  std::shared_ptr<LifeToken> token = owner->lifeToken();
  auto guarded = [token, callback = std::move(callback)](const HttpResponse& response) {
    // Checked again here because an earlier callback in the same Pump() may have destroyed the
    // owner after the sweep.
    if (token->target && callback) callback(response);
  };
  auto op = s.client->Send(request, std::move(guarded));
  s.owned.push_back({op, token});
  return op;
}

std::shared_ptr<HttpOperation> Web::DownloadTexture(const std::string& url, const Object* owner,
                                                   TextureCallback callback) {
  return Send(HttpRequest::Get(url), owner, [callback = std::move(callback)](const HttpResponse& response) {
    if (!callback) return;
    // An HTTP error may still carry a body, so this test keeps an error page away from the
    // decoder.
    if (!response.ok()) {
      callback(nullptr, response.error);
      return;
    }
    TextureResult decoded = DecodeImage(response.bodyBytes());
    if (!decoded.texture) {
      callback(nullptr, "Could not decode the image: " + decoded.error);
      return;
    }
    callback(SharedTexture(std::move(decoded.texture)), {});
  });
}

}  // namespace eng
