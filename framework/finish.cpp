#include "framework/finish.h"

#include <cstdlib>
#include <string>

#include "framework/controls.h"
#include "framework/debuglog.h"
#include "framework/draw.h"
#include "framework/gradient.h"
#include "framework/hooks.h"
#include "framework/media.h"
#include "framework/state.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/sdlinit.h"
#include "platform/signals.h"
#include "platform/video.h"

namespace {
constexpr int kPollMs = 16;
constexpr int kMostReleasePolls = 120;

struct Line {
  int offset;
  int r, g, b;
  const char* txt;
};
constexpr Line kLines[] = {
    {40, 255, 255, 180, "Why not take the next few minutes to hop back to the site"},
    {80, 255, 255, 180, "where you found this game, and leave a comment."},
    {130, 255, 255, 180, "Good or bad, every little helps."},
    {180, 255, 210, 180, "There are so many wonderful homebrew communities"},
    {220, 255, 210, 180, "and developers out there, who bring you hundreds"},
    {260, 255, 210, 180, "of free games, every month."},
    {320, 255, 255, 180, "Give a little back."},
    {380, 180, 255, 255, "Feedback is King"}};

// Any key or joystick input, a mouse button, Alt+F4 or a close request
// (which the reading consumes). Then one pause between polls.
bool HeldPoll() {
  const bool held = GetKey() > 0 || PlatMouseDown(1) || PlatMouseDown(2) ||
                    (PlatKeyDown(115) && (PlatKeyDown(164) || PlatKeyDown(165))) ||
                    PlatCloseRequested();
  PlatDelay(kPollMs);
  return held;
}
}  // namespace

void DrawClosingScreen() {
  PlatCls();
  CLS3d(1);
  AddGradient();
  PlatDrawImage(logo, 256, 256, 0);
  PlatDrawImage(KelLogo, static_cast<float>(VScrw - 256), 256, 0);
  UseFont(1, 6);
  SetCol(180, 255, 255, 1);
  Text(VScrw / 2, VScrh / 2, "Thanks for Playing", 1, 1);
  UseFont(2, 5);
  for (const Line& l : kLines) {
    SetCol(static_cast<float>(l.r), static_cast<float>(l.g), static_cast<float>(l.b), 1);
    Text(40, VScrh / 2 + l.offset, l.txt, 0, 0);
  }
  PlatFlip(-1);
}

void Finish() {
  if (PlatStopSignalled()) Debug("A stop signal asked the game to end");
  if (GameMode == 0 && InGame == 1) RunHook(Hooks.SaveEditedPack);
  PlatShowPointer();
  RunHook(Hooks.SaveSettings);
  RunHook(Hooks.SaveScores);
  Debug("Closing Up");
  Debug("");
  Debug("Bye!");
  Debug("");
  Debug("Play again, soon!!");
  DrawClosingScreen();

  // Wait (at most about two seconds) for held input to be let go, then for
  // a fresh press; after a stop signal no one may be there to press
  // anything, so it does not wait.
  for (int poll = 1; poll <= kMostReleasePolls && !PlatStopSignalled() && HeldPoll(); poll++) {
  }
  while (!PlatStopSignalled() && !HeldPoll()) {
  }

  PlatShutDownAudioDriver();
  PlatCloseDisplay();
  DebugClose();
  PlatSdlQuit();
  std::exit(0);
}
