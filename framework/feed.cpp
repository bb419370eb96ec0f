/*
 * AddComment appends notices to a list that DrawComments walks each frame, with the oldest on the
 * bottom line and each newer one a line higher.
 */
#include "framework/feed.h"

#include "framework/draw.h"

std::list<ment> comments;

namespace {
constexpr int32_t kHighlightFrames = 60;  // ticks 1..59 are highlighted
constexpr int32_t kLifeFrames = 180;
}  // namespace

int32_t AddComment(const std::string& txt, int32_t c) {
  ment m;
  m.txt = txt;
  m.c = c;
  comments.push_back(m);
  return 0;
}

void DrawComments() {
  UseFont(1, 4);
  SetSize(1);
  const int h = PlatFontHeight();
  int y = VScrh - h;
  for (auto it = comments.begin(); it != comments.end();) {
    ment& m = *it;
    m.tick++;
    // tick rises before this test, so the first draw is tick 1. Ticks 1..59 are highlighted, and
    // the notice is erased right after its draw at tick 180.
    const bool fresh = m.tick < kHighlightFrames;
    if (fresh) {
      SetCol(255, 255, 0, 0.7f);
    } else {
      SetCol(0, 0, 0, 0.5f);
    }
    PlatDrawRect(0, static_cast<float>(y), static_cast<float>(PlatTextWidth(m.txt)),
                 static_cast<float>(h));
    if (fresh) {
      SetCol(0, 0, 0, 1);
    } else {
      SetCol(255, 255, 255, 1);
    }
    Text(0, y, m.txt, 0, 0);
    y -= h;
    if (m.tick == kLifeFrames) {
      it = comments.erase(it);
    } else {
      ++it;
    }
  }
}
