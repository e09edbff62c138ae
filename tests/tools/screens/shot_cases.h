// The table the per-screen checks run over: every shot of the screenshot
// tool in every language, named "<shot>_<language>" in test names and
// "<shot> in <language>" in failure messages.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/screens/screen_catalog.h"

namespace shotstest {

struct Case {
  const shots::Shot* shot;
  shots::Language language;
};

// Named in failure messages by shot and language, not as bytes.
inline void PrintTo(const Case& c, std::ostream* out) { *out << c.shot->name << " in " << c.language.code; }

inline std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const shots::Shot& shot : shots::AllShots()) {
    for (const shots::Language& language : shots::Languages()) cases.push_back({&shot, language});
  }
  return cases;
}

inline std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.shot->name + "_" + info.param.language.code;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

}  // namespace shotstest
