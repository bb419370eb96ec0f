// The message feed: short notices stacked at the bottom-left corner of the
// screen, each shown for 180 frames (the first 59 highlighted), oldest lowest.
#pragma once
#include <cstdint>
#include <list>
#include <string>

// One notice.
struct ment {
  int32_t tick = 0;   // frames drawn so far; 0 when posted
  std::string txt;    // one line of text
  int32_t c = 0;      // the poster's code (every poster passes 1; not shown)
};

// Live notices, oldest first. AddComment appends, DrawComments removes.
extern std::list<ment> comments;

// Posts a notice; it is first drawn by the next feed step. Returns 0.
int32_t AddComment(const std::string& txt, int32_t c);
// The feed step, once per frame from the end-of-frame service: ages, draws
// and retires every notice.
void DrawComments();
