#include "framework/display.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/debuglog.h"
#include "framework/draw.h"
#include "framework/feed.h"
#include "framework/hooks.h"
#include "framework/media.h"
#include "framework/tables.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/video.h"

int32_t MyScrw = 800, MyScrh = 600;
int32_t FirstRun = 0;

namespace {
const std::string kSeparator = "-=-=-=-=-=-=-=-=-=-=-=-=-=-";
const std::string kCrashMarker = "crash.dat";
constexpr int32_t kMostListed = 2499;  // entries 1..2499 of the mode tables

bool UsableShape(int32_t w, int32_t h) {
  return w * 10 / 16 == h || w * 9 / 16 == h || w * 3 / 4 == h;
}

bool Listed(int32_t w, int32_t h) {
  for (int32_t i = 1; i <= MostResses; i++) {
    if (ResolutionW[i] == w && ResolutionH[i] == h) return true;
  }
  return false;
}

// Rebuilds the mode list; takes the wanted size (Options[5] x Options[6])
// when a listed mode has it, else keeps the current one.
void BuildModeList() {
  MostResses = 0;
  for (const PlatMode& m : PlatModes()) {
    if (!UsableShape(m.w, m.h) || Listed(m.w, m.h)) continue;
    if (MostResses == kMostListed) break;  // the tables are full
    MostResses++;
    ResolutionW[MostResses] = m.w;
    ResolutionH[MostResses] = m.h;
    if (m.w == Options[5] && m.h == Options[6]) {
      Options[4] = MostResses;
      MyScrw = m.w;
      MyScrh = m.h;
    }
  }
  Options[5] = MyScrw;
  Options[6] = MyScrh;
}

// Full screen takes the deepest of 32, 24 and 16 bits that the size offers;
// 0 is a window.
int ChooseDepth() {
  if (Options[1] != 1) return 0;
  for (int depth : {32, 24, 16}) {
    if (PlatModeExists(MyScrw, MyScrh, depth, 0)) return depth;
  }
  AddComment("Can't set to fullscreen in this resolution.", 1);
  return 0;
}

// Opens the display; falls back to an 800 x 600 window, and ends the
// program when not even that opens.
void OpenDisplay(int depth) {
  if (PlatOpenDisplay(MyScrw, MyScrh, depth, 60)) return;
  Debug("\tCould not open the display at " + std::to_string(MyScrw) + "x" +
        std::to_string(MyScrh) + "," + std::to_string(depth) + "; trying an 800x600 window");
  MyScrw = 800;
  MyScrh = 600;
  Options[5] = MyScrw;
  Options[6] = MyScrh;
  if (PlatOpenDisplay(MyScrw, MyScrh, 0, 60)) return;
  Debug("\tCould not open any display. Giving up.");
  DebugClose();
  PlatShutDownAudioDriver();
  std::fprintf(stderr, "Pelmora: could not open a window (800x600 or the configured size). "
                       "See Files/Debug.txt.\n");
  std::exit(1);
}

void ChooseVirtualScreen() {
  Options[2] = 0;
  VScrw = 1280;
  VScrh = 960;
  if (MyScrw * 9 / 16 == MyScrh) {
    Options[2] = 1;
    VScrw = 1600;
    VScrh = 900;
    Debug("\tWidescreen mode!");
  }
  if (MyScrw * 10 / 16 == MyScrh) {
    Options[2] = 1;
    VScrw = 1440;
    VScrh = 900;
    Debug("\tWidescreen mode B (10:16)!");
  }
  PlatSetVirtualRes(VScrw, VScrh);
}
}  // namespace

int32_t ChangeRes() {
  BuildModeList();
  Debug("");
  Debug(kSeparator);
  Debug("Applying Graphical Settings");
  if (FirstRun == 1) {
    PlatCloseDisplay();
    Debug("\tChanged Graphics Mode ingame.");
  }
  Options[3] = 0;
  Debug("\tUsing OpenGL Driver");
  const int depth = ChooseDepth();
  Debug("\tResolution : " + std::to_string(MyScrw) + "x" + std::to_string(MyScrh) + "," +
        std::to_string(depth));

  PlatClose(PlatOpenWrite(kCrashMarker));
  OpenDisplay(depth);
  ChooseVirtualScreen();
  LoadCommon();
  RunHook(Hooks.LoadGame);
  Debug(kSeparator);
  PlatDeleteFile(kCrashMarker);
  return 0;
}
