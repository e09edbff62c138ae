// The phone's share sheet, through which players send their result and
// promo-code pictures to other apps.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace eng {

struct ShareRequest {
  std::string filePath;
  std::string subject;
  std::string text;
};

// What the sheet reports back: Shared when an app took it, NotShared when the
// player closed the sheet (or there was nothing to share), Unknown when the
// system does not say.
enum class ShareResult { Unknown, Shared, NotShared };
const char* ToString(ShareResult result);

// The system share sheet. The desktop has none: a share is logged and
// recorded, nothing is copied anywhere, and the result (scripted; default
// NotShared with no app) comes on a later frame. A file that does not exist
// is logged as a warning and reported NotShared. Main thread only.
class ShareSheet {
 public:
  // The sheet's answer: the result and the app the player chose ("" for none).
  using ResultHandler = std::function<void(ShareResult result, const std::string& app)>;

  ShareSheet() = delete;

  // Opens the sheet for `request`; `onResult` (may be empty) runs on a later frame.
  static void Share(const ShareRequest& request, ResultHandler onResult);

  // The most recent request, or nullopt; and how many shares were asked.
  static std::optional<ShareRequest> lastShare();
  static int shareCount();
  // How the sheet ends from now on, for shares of an existing file.
  static void SetResult(ShareResult result, std::string app);

  static void ResetForTests();
};

}  // namespace eng
