// tovalin-screens: renders every screen in every mode, phase and ending, in
// each language, headless at the phone's 1080 x 1920 and at a small window
// size, into one folder, and draws a contact sheet of them all.
//   tovalin-screens [--backend FILE] [--small WxH] [--only PREFIX]... [FOLDER]   (FOLDER: build/screens)
// --only keeps the shots whose names start with one of the prefixes, for a
// quick look at a few screens while working on them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/display.h"
#include "tools/screens/contact_sheet.h"
#include "tools/screens/screen_catalog.h"

namespace {

struct Size {
  int width;
  int height;
};

constexpr int kSheetColumns = 8;

}  // namespace

int main(int argc, char** argv) {
  std::string folder = "build/screens";
  std::string backend = TOVALIN_BACKEND_BIN;
  Size small{540, 960};
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--backend" && i + 1 < argc) {
      backend = argv[++i];
    } else if (a == "--small" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &small.width, &small.height) != 2 || small.width < 16 ||
          small.height < 16) {
        std::fprintf(stderr, "tovalin-screens: --small wants WIDTHxHEIGHT\n");
        return 2;
      }
    } else if (a == "--only" && i + 1 < argc) {
      only.emplace_back(argv[++i]);
    } else if (!a.empty() && a[0] != '-') {
      folder = a;
    } else {
      std::fprintf(stderr, "usage: tovalin-screens [--backend FILE] [--small WxH] [--only PREFIX]... [FOLDER]\n");
      return 2;
    }
  }
  std::error_code ec;
  // The tool lives two folders below the build's packaged resources.
  if (std::getenv("TOVALIN_RESOURCES") == nullptr) {
    const auto beside = std::filesystem::canonical("/proc/self/exe", ec).parent_path() / ".." / ".." / "resources";
    if (!ec && std::filesystem::is_directory(beside, ec)) setenv("TOVALIN_RESOURCES", beside.c_str(), 1);
  }
  std::filesystem::create_directories(folder, ec);
  const std::string scratch = folder + "/.work";
  std::filesystem::remove_all(scratch, ec);
  std::filesystem::create_directories(scratch, ec);
  eng::Log::SetFile(scratch + "/screens.log");

  const std::vector<Size> sizes{{1080, 1920}, small};
  std::vector<shots::Thumbnail> sheet;
  int failed = 0;
  const auto wanted = [&only](const std::string& name) {
    if (only.empty()) return true;
    for (const std::string& prefix : only) {
      if (name.rfind(prefix, 0) == 0) return true;
    }
    return false;
  };
  for (const shots::Shot& shot : shots::AllShots()) {
    if (!wanted(shot.name)) continue;
    for (const shots::Language& language : shots::Languages()) {
      for (const Size& size : sizes) {
        const std::string name = shot.name + "." + language.code + "." + std::to_string(size.width) + "x" +
                                 std::to_string(size.height);
        std::string why;
        shots::ShotSession session(backend, scratch + "/" + name);
        bool ok = session.Open(shot, language, size.width, size.height, &why);
        if (ok) {
          session.host().Step();
          ok = eng::Display::frame() != nullptr && eng::Display::SaveScreenshot(folder + "/" + name + ".png");
          if (!ok) why = "no frame was saved";
        }
        if (!ok) {
          ++failed;
          std::fprintf(stderr, "tovalin-screens: %s: %s\n", name.c_str(), why.c_str());
          sheet.push_back({name + " (FAILED)", nullptr});
          continue;
        }
        std::printf("%s.png\n", name.c_str());
        sheet.push_back({name, shots::Downscale(*eng::Display::frame()->texture())});
      }
    }
  }
  std::string why;
  const std::string sheetPath = folder + "/contact-sheet.png";
  if (!shots::WriteContactSheet(sheet, kSheetColumns, sheetPath, &why)) {
    std::fprintf(stderr, "tovalin-screens: %s\n", why.c_str());
    return 1;
  }
  std::filesystem::remove_all(scratch, ec);
  std::printf("%s (%zu shots, %d failed)\n", sheetPath.c_str(), sheet.size(), failed);
  return failed == 0 ? 0 : 1;
}
