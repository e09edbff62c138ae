// The desktop share sheet: a log line, a record, and (when the app asks for
// it) a copy into the data folder's "shared" folder.
#include "engine/platform/share_sheet.h"

#include <filesystem>
#include <utility>

#include "engine/base/data_folder.h"
#include "engine/base/log.h"
#include "engine/scene/main_thread_queue.h"

namespace eng {
namespace {

// Each share is recorded and its outcome settled during the call, while the handler hears of it
// later through the main thread queue. One shared state holds the record, the scripted result and
// the copy switch. The outcome comes from the scripted result, or from the copy when copying is
// on, and a missing file overrides both. Results travel with the generation they were made in, so
// a reset silences the handlers still waiting.
struct State {
  std::optional<ShareRequest> last;
  int count = 0;
  ShareResult result = ShareResult::NotShared;
  std::string app;
  bool copyToFolder = false;
  int generation = 0;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

const char* ToString(ShareResult result) {
  switch (result) {
    case ShareResult::Unknown: return "Unknown";
    case ShareResult::Shared: return "Shared";
    case ShareResult::NotShared: return "NotShared";
  }
  return "Unknown";
}

void ShareSheet::Share(const ShareRequest& request, ResultHandler onResult) {
  State& s = S();
  // Recorded before the file is looked for, so a share of a missing file also counts and becomes
  // the last request.
  s.last = request;
  ++s.count;
  std::error_code ec;
  // With an error code nothing is thrown; a path that cannot be examined counts as missing, and so
  // does a folder.
  const bool exists = std::filesystem::is_regular_file(request.filePath, ec);
  ShareResult result = s.result;
  std::string app = s.app;
  if (exists && s.copyToFolder) {
    // The scripted result is dropped here and failure assumed, so only a completed copy reports
    // Shared.
    result = ShareResult::NotShared;
    app.clear();
    const std::filesystem::path folder = ShareSheet::SharedFolderPath();
    // Only the file name is kept: "out/day1/card.png" lands as "card.png" in the shared folder,
    // replacing a "card.png" shared from elsewhere.
    const std::filesystem::path target = folder / std::filesystem::path(request.filePath).filename();
    std::error_code copyError;
    std::filesystem::create_directories(folder, copyError);
    if (!copyError) {
      std::filesystem::copy_file(request.filePath, target, std::filesystem::copy_options::overwrite_existing,
                                 copyError);
    }
    if (copyError) {
      Log::Error("[ShareSheet] Could not copy " + request.filePath + " to " + target.string() + ": " +
                 copyError.message());
    } else {
      result = ShareResult::Shared;
      app = kSharedFolderApp;
      Log::Info("[ShareSheet] Shared " + request.filePath + " as " + target.string() + " (subject \"" +
                request.subject + "\", text \"" + request.text + "\")");
    }
  } else if (exists) {
    Log::Info("[ShareSheet] Sharing " + request.filePath + " (subject \"" + request.subject + "\", text \"" +
              request.text + "\"); the desktop has no share sheet, nothing is sent");
  } else {
    Log::Warning("[ShareSheet] Nothing to share: no file at " + request.filePath);
    result = ShareResult::NotShared;
    app.clear();
  }
  const int generation = s.generation;
  MainThreadQueue::Post([generation, result, app = std::move(app), onResult = std::move(onResult)] {
    if (S().generation == generation && onResult) onResult(result, app);
  });
}

std::optional<ShareRequest> ShareSheet::lastShare() { return S().last; }

int ShareSheet::shareCount() { return S().count; }

// Shares already posted carry their own copy of the result and are not affected.
void ShareSheet::SetResult(ShareResult result, std::string app) {
  S().result = result;
  S().app = std::move(app);
}

void ShareSheet::UseSharedFolder(bool on) { S().copyToFolder = on; }

std::string ShareSheet::SharedFolderPath() { return DataFolder::Path() + "/" + kSharedFolderName; }

void ShareSheet::ResetForTests() {
  State& s = S();
  // The generation must survive the reset and grow: a handler posted under 0 finds 1 and is
  // skipped. Going back to 0 would let it run.
  const int generation = s.generation + 1;
  s = State();
  s.generation = generation;
}

}  // namespace eng
