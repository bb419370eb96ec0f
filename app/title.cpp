// The title loop: its state, the frame order, the starts of a game and of
// the level editor, the start-input scan and the frame's close.
#include "app/title.h"

#include "framework/controls.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/enginetest.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/gradient.h"
#include "framework/media.h"
#include "framework/sound.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "game/game.h"
#include "game/loadgame.h"
#include "game/progress.h"
#include "online/server.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/video.h"
#include "scores/panel.h"
#include "scores/scorefile.h"
#include "settings/panel.h"

int32_t IsOnline = 0;
int32_t intextedit = 0;

int32_t stripScroll = 0;
int32_t slide = 0;
int32_t panelW = 0;
int32_t panelX = 0;
int32_t panelTab = 0;
int32_t tabLatch = 0;
int32_t loggedIn = 0;
int32_t scoreState = 0;
int32_t loginFailed = 0;
int32_t lastEdit = 0;
int32_t loginHeld = 0;
int32_t uploads = 0;
int32_t anyHeld = 0;
int32_t waitRelease = 0;
int32_t editorRefused = 0;
int32_t escLatch = 0;
int32_t quitFlag = 0;

int32_t (*TitleGame)() = PlayGame;

namespace {

enum : int { kKeyReturn = 13, kKeyEscape = 27, kKeyE = 69 };
enum : int32_t { kUp = 0, kLeft = 3, kRight = 5, kDown = 8, kButton1 = 10 };

// The inputs that can switch the panel tab: keys 1-3, F1-F3 and the left
// mouse button. The latch opens only once all of them are up.
const int kTabKeys[] = {49, 50, 51, 112, 113, 114};

// The start-scan order of one player: the four buttons, up and down (the
// Return key is read after these), then left and right.
const int32_t kScanFirst[] = {kButton1, kButton1 + 1, kButton1 + 2, kButton1 + 3, kUp, kDown};

// A game (mode 1) or the level editor (mode 0) from the title screen; the
// title screen comes back sliding in, with its latches closed. Returns what
// the game loop returned: -1 when it could not start.
int32_t RunFromTitle(int32_t mode) {
  PlaySFX(98, 1.5f, 1, 0);
  if (Channel[1] != 0 && PlatChannelPlaying(Channel[1])) {
    PlatStopChannel(Channel[1]);
    Channel[1] = 0;
  }
  InGame = 1;
  // A game parks the pointer in the bottom-right corner; the editor keeps it.
  if (mode == 1) PlatMovePointer(static_cast<float>(VScrw), static_cast<float>(VScrh));
  GameMode = mode;
  const int32_t result = TitleGame();
  InGame = 0;
  escLatch = 1;
  waitRelease = 1;
  slide = 0;
  fscroll = 0;
  HoldMe = 0;
  return result;
}

}  // namespace

void TitleResetState() {
  stripScroll = panelW = panelX = tabLatch = loggedIn = scoreState = loginFailed = 0;
  lastEdit = loginHeld = uploads = anyHeld = waitRelease = editorRefused = escLatch = quitFlag = 0;
  panelTab = slide = 0;
  intextedit = 0;
}

void TitleEnter() {
  panelTab = 0;
  ReadProgress();  // upto from divuza.dat (1 without it), GameLevel = upto
  GameMode = 1;
  slide = 0;
}

int32_t TitleScreen() {
  TitleEnter();
  while (quitFlag != 1) TitleFrame();
  return 0;
}

void TitleFrame() {
  CLS3d(1);
  ResetDraw();
  AddGradient();
  RegName = StripLoginChars(RegName);
  RegPass = StripLoginChars(RegPass);
  TitleSlideStep();
  TitleStrip();
  TitlePanel();
  TitleTabSelect();
  TitleScoreTab();
  TitleOnlineTab();
  TitleOnlineScores();
  TitleAboutTab();
  TitleHints();
  if (MouseInput == 0) {
    TitlePromptAndStart();
    TitleStartScan();
    TitleEditorKey();
  }
  TitleWorldSelector();
  TitleLatchRelease();
  TitleLogo();
  fps(UseFPS, 1, 1);
  TitleEscape();
}

void TitlePrepare() {
  // The button strip, the game logo and the pointer; the fonts of the
  // panel's tabs and score heading, the hints, the world selector and the
  // start prompt.
  for (int32_t image : {buttons, gamelogo, CommonIconsF}) PlatPrepareImage(image);
  const bool narrow = MyScrw < 900;
  const int32_t sized[][2] = {{1, 2}, {1, 7}, {2, narrow ? 4 : 3}, {2, narrow ? 3 : 2}, {2, 6}};
  for (const auto& font : sized) PlatPrepareFont(SizedFont(font[0], font[1]));
  PlatPrepareFont(Font[7]);
}

void TitleSlideStep() {
  if (slide < 32) slide += 2;
}

void TitlePromptAndStart() {
  SetCol(255, 255, 255, 1);
  PlatSetFont(Font[7]);
  const std::string prompt = "Press Start (" + KeyName(KeyV[kButton1]) + ") To Begin";
  Text((VScrw - panelW) / 2, VScrh / 2 + (880 - 25 * slide) - 125, prompt, 1, 1);
  if (anyHeld == 1 && waitRelease == 0 && optin < -250 && intextedit == 0) RunFromTitle(1);
}

void TitleStartScan() {
  anyHeld = 0;
  for (int32_t player = 1; player <= 4; player++) {
    bool held = false;
    for (int32_t control : kScanFirst) {
      if (PlayKey(control, player)) {
        held = true;
        break;
      }
    }
    if (held || PlatKeyDown(kKeyReturn)) anyHeld = 1;
    if (PlayKey(kLeft, player) || PlayKey(kRight, player)) anyHeld = 1;
  }
  if (anyHeld == 0) waitRelease = 0;
}

void TitleEditorKey() {
  // While a log-in field has the focus, E is a letter being typed. E opens
  // the editor in every frame it is down, but an editor that could not start
  // (which the start said once) is tried again only after E is let go.
  const bool down = PlatKeyDown(kKeyE) != 0;
  if (!down) editorRefused = 0;
  if (intextedit == 0 && down && editorRefused == 0) editorRefused = RunFromTitle(0) < 0 ? 1 : 0;
}

void TitleLatchRelease() {
  if (PlatMouseDown(1)) return;
  for (int code : kTabKeys)
    if (PlatKeyDown(code)) return;
  tabLatch = 0;
}

void TitleEscape() {
  const bool down = PlatKeyDown(kKeyEscape) != 0;
  if (!down) escLatch = 0;
  if (down && escLatch == 0) quitFlag = 1;
}
