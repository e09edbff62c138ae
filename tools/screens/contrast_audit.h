// The contrast check of a screen: every label's glyphs against the worst of
// the pixels drawn under them, in the frame the screen shows without text.
#pragma once

#include <string>
#include <vector>

namespace shots {

// One label that does not read: which one, and its colours and ratio.
struct ContrastFault {
  std::string path;  // "MainMenu/HomePage/Title"
  std::string what;
};

struct ContrastReport {
  std::vector<ContrastFault> faults;
  int drawn = 0;    // labels whose text the screen draws, seen or covered
  int checked = 0;  // labels whose glyphs were seen and measured
};

// The ratio a label needs: 3:1 for large text (72 units and up on the
// 1080-wide canvas; the renderer draws no bold faces, so the WCAG's smaller
// bold threshold never applies), 4.5:1 for the rest.
float NeededContrast(float fontSizeUnits);

// Draws what the screen shows at the screen's size, with every label's text
// left out, and measures each shown label (its alpha through its groups at
// least the visible line, not inside a disabled control) where its glyphs
// cover the frame and nothing drawn later covers them: the text's colour, at the label's alpha over the pixel
// beneath, against that pixel, at the worst such pixel. Text under a
// ClipsByDesign marker is measured only inside the marked object's
// rectangle (a ticker's strip), where it is meant to be read. Needs the UI system and the renderer installed
// and a frame run since the layout last changed.
ContrastReport AuditContrast();

}  // namespace shots
