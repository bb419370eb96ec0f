// A whole scripted run of the real program on the headless backend, for the
// memory checker: start-up, the title screen, the settings panel opened and
// closed, a screenshot, a game with a death and a change of world left
// through the pause screen, the name entry, the level editor, and the exit.
//
// It copies the run folder it is given (Files/ and Levels/) into a private
// temporary one, so no player's run folder is touched, and ends with the
// program's own exit. The exit status is 0 only when every step was seen.
//
//   playthrough <run folder>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/state.h"
#include "app/mainprogram.h"
#include "framework/frame.h"
#include "game/game.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/video.h"
#include "framework/tables.h"

namespace fs = std::filesystem;

namespace {

enum Key : int {
  kReturn = 13, kEscape = 27, kLeft = 37, kDown = 40, kE = 69, kSkip = 74, kZ = 90, kTab = 9, kF11 = 122
};

// Frames the whole script may take before it counts as stuck.
constexpr int kMostFrames = 20000;

fs::path runFolder;
int stage = 0;
int wait = 0;
int frames = 0;
std::vector<int> tapped;  // keys pressed in the last frame, let go in this one
std::thread escapeRelease;
bool walking = false;
int livesBefore = 3;
float lastPx = 0.0f;
bool deathSeen = false, worldChanged = false, panelSeen = false, editorSeen = false;

void Press(int key) {
  PlatScriptKey(key, true);
  tapped.push_back(key);
}

void Next(int waitFrames) {
  stage++;
  wait = waitFrames;
}

// Escape held opens the pause screen, which waits for it to be let go before
// it shows; the release comes from another thread, as a player's would.
void EscapeToPause() {
  PlatScriptKey(kEscape, true);
  if (escapeRelease.joinable()) escapeRelease.join();
  escapeRelease = std::thread([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PlatScriptKey(kEscape, false);
  });
}

void Script() {
  if (++frames > kMostFrames) {
    std::fprintf(stderr, "playthrough: stuck at step %d\n", stage);
    std::_Exit(3);
  }
  for (int key : tapped) PlatScriptKey(key, false);
  tapped.clear();
  worldChanged = worldChanged || (InGame == 1 && GameMode == 1 && world >= 2);
  if (InGame == 1 && GameMode == 1 && lives < livesBefore) deathSeen = true;
  if (InGame == 1 && GameMode == 1) livesBefore = lives;
  if (wait > 0) {
    wait--;
    return;
  }
  switch (stage) {
    case 0: Press(kTab); Next(20); break;                      // the settings panel opens
    case 1: panelSeen = OptionScreen == 1; Press(kTab); Next(40); break;  // and closes
    case 2: Press(kF11); Next(10); break;                      // a screenshot
    case 3: Press(kZ); Next(5); break;                         // a game
    case 4:                                                    // skip levels up to world 2
      if (worldChanged) {
        Next(20);
      } else if (InGame == 1 && GameMode == 1) {
        Press(kSkip);
        wait = 25;
      }
      break;
    case 5:  // walk (letting go whenever the sheep stands) into the first death
      walking = !(walking && px == lastPx);
      PlatScriptKey(kLeft, walking);
      lastPx = px;
      if (deathSeen) {
        PlatScriptKey(kLeft, false);
        Next(40);
      }
      break;
    case 6: EscapeToPause(); Next(10); break;  // the pause screen
    case 7: Press(kDown); Next(3); break;                      // "Quit"
    case 8: Press(kZ); Next(30); break;
    case 9: PlatScriptText("Val"); Next(3); break;             // the name entry
    case 10: Press(kReturn); Next(60); break;
    case 11: Press(kE); Next(60); break;                       // the level editor
    case 12: editorSeen = InGame == 1 && GameMode == 0; EscapeToPause(); Next(10); break;
    case 13: Press(kDown); Next(3); break;
    case 14: Press(kZ); Next(30); break;
    case 15: Press(kReturn); Next(60); break;                  // its name entry
    case 16: PlatScriptKey(kEscape, true); Next(0); break;     // the exit, held to the end
    default: break;
  }
}

// At the program's exit: every step was seen, and the run left its files.
void Check() {
  if (escapeRelease.joinable()) escapeRelease.join();
  const fs::path files = runFolder / "Files";
  bool shot = false;
  for (const auto& e : fs::directory_iterator(files))
    shot = shot || e.path().filename().string().find("Screenshot") != std::string::npos;
  const struct {
    bool ok;
    const char* what;
  } checks[] = {
      {stage >= 17, "the script ran to its end"},
      {panelSeen, "the settings panel opened"},
      {deathSeen, "a life was lost"},
      {worldChanged, "the world changed"},
      {editorSeen, "the editor ran"},
      {fs::exists(files / "Setup.ini"), "Setup.ini was saved"},
      {fs::exists(files / "003" / "nuscores.dat"), "the score file was saved"},
      {shot, "a screenshot was saved"},
  };
  int failed = 0;
  for (const auto& c : checks) {
    if (!c.ok) std::fprintf(stderr, "playthrough: not seen: %s\n", c.what);
    failed += !c.ok;
  }
  std::error_code ec;
  fs::remove_all(runFolder, ec);
  std::fflush(stderr);
  if (failed) std::_Exit(4);
  std::printf("playthrough: %d frames, every step seen\n", frames);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: playthrough <run folder>\n");
    return 2;
  }
  const fs::path source = argv[1];
  runFolder = fs::temp_directory_path() / ("pelmora-playthrough-" + std::to_string(std::rand()) + "-" +
                                           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::create_directories(runFolder);
  for (const char* part : {"Files", "Levels"})
    fs::copy(source / part, runFolder / part, fs::copy_options::recursive);
  // A run folder holds no files of an earlier run.
  for (const char* left : {"Files/Setup.ini", "Files/Debug.txt", "Files/003/nuscores.dat", "Files/003/divuza.dat"})
    fs::remove(runFolder / left);
  // A small window keeps the memory checker's run short: the offscreen
  // renderer's cost grows with the window's pixels.
  {
    std::FILE* f = std::fopen((runFolder / "Files" / "Setup.ini").c_str(), "wb");
    if (!f) return 2;
    std::fputs("[Graphics]\r\nWidth=320\r\nHeight=240\r\n", f);
    std::fclose(f);
  }
  PlatUseHeadless(true);
  PlatSetHeadlessModes({{320, 240, 32, 60}, {800, 600, 32, 60}});
  PlatChangeDir(runFolder.string() + "/");
  std::atexit(Check);
  FrameObserver = Script;
  return MainProgram();
}
