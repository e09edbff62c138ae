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

// The system share sheet. The desktop has none. Every share is logged and
// recorded and its result comes on a later frame. By default (the test
// double) nothing is copied and the result is scripted (default NotShared
// with no app). After UseSharedFolder(true) the file is copied into the
// "shared" folder of the data folder instead, and the result says whether
// that worked: Shared with the app kSharedFolderApp, or NotShared (logged).
// A file that does not exist is logged as a warning and reported NotShared
// either way. Main thread only.
class ShareSheet {
 public:
  static constexpr const char* kSharedFolderName = "shared";
  static constexpr const char* kSharedFolderApp = "shared folder";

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
  // Turns the desktop's copy into "<data folder>/shared/<file name>" on or off
  // (an older copy of the same name is replaced).
  static void UseSharedFolder(bool on);
  // Where shared files are copied to.
  static std::string SharedFolderPath();

  // Back to the double: no record, the default result, no copying.
  static void ResetForTests();
};

}  // namespace eng
