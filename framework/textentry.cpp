// Text entry: the shared one-frame edit step and the name entry screen.
#include "framework/textentry.h"

#include "framework/draw.h"
#include "framework/enginetest.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/gradient.h"
#include "framework/helpers.h"
#include "framework/random.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/signals.h"
#include "platform/video.h"

std::string MyName = "Player";

namespace {
enum : int { kKeyBackspace = 8, kKeyReturn = 13, kKeyEscape = 27 };
constexpr int32_t kNameMargin = 40;

// Whether a typed character may enter a text: codes 32 to 255, "|" only
// where the text may hold it. A name takes it (the score file stores it in a
// form of its own); a log-in field never does, since "|" stands between the
// user name and the password in the stored log-in and in the requests.
bool Accepted(int code, bool takesBar) { return code >= 32 && code <= 255 && (takesBar || code != '|'); }

// One frame's edit: at most one typed character appended, then one removed
// when Backspace was pressed since the last reading.
std::string EditStep(const std::string& text, bool takesBar) {
  std::string out = text;
  const int code = PlatGetChar();
  if (Accepted(code, takesBar)) out += static_cast<char>(code);
  if (PlatKeyHit(kKeyBackspace) > 0 && !out.empty()) out.pop_back();
  return out;
}

// Waits until neither Escape, Return nor the left button is held, so the
// input that opened or ended the screen reaches no other screen. A stop
// signal ends the wait too: the next frame's end then takes the exit.
void WaitForRelease() {
  while ((PlatKeyDown(kKeyEscape) || PlatKeyDown(kKeyReturn) || PlatMouseDown(1)) && !PlatStopSignalled())
    PlatDelay(1);
}
}  // namespace

std::string Inputter(const std::string& text) { return EditStep(text, false); }

int32_t GetPlayerName() {
  PlatFlushKeys();
  WaitForRelease();
  bool finished = false;
  while (!finished) {
    CLS3d(1);
    AddGradient();
    MyName = EditStep(MyName, true);
    SetCol(0, 255, 0);
    PlatSetFont(Font[6]);
    Text(VScrw / 2, VScrh / 2 - 100, "Enter Your Name", 1, 1);
    PlatSetFont(Font[5]);
    const std::string cursor = MMillisecs() % 600 < 300 ? "_" : " ";
    // A name too long for the screen shrinks to fit between its margins.
    // (The blank and the underscore cursor shrink alike, so the name keeps
    // still while the cursor blinks.)
    const int32_t room = VScrw - 2 * kNameMargin, full = PlatTextWidth(MyName + "_");
    if (full <= room) {
      Text(VScrw / 2 - PlatTextWidth(MyName) / 2, VScrh / 2, MyName + cursor, 0, 1);
    } else {
      const int32_t fit = static_cast<int32_t>(static_cast<int64_t>(room) * PlatTextWidth(MyName + cursor) / full);
      TextWithin(kNameMargin, VScrh / 2, MyName + cursor, fit, 0, 0, 1);
    }
    finished = PlatKeyHit(kKeyReturn) > 0 || PlatMouseDown(1) || PlatKeyDown(kKeyEscape);
    fps(UseFPS, 0, 1);
  }
  SeedRandom(MMillisecs());
  WaitForRelease();
  return 0;
}
