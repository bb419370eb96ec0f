#include "game/game.h"

#include <memory>

#include "framework/controls.h"
#include "framework/debuglog.h"
#include "framework/draw.h"
#include "framework/enginetest.h"
#include "framework/feed.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/keptfiles.h"
#include "framework/state.h"
#include "framework/textentry.h"
#include "framework/timedate.h"
#include "game/editor.h"
#include "game/field.h"
#include "game/level.h"
#include "game/levelend.h"
#include "game/obstacles.h"
#include "game/packs.h"
#include "game/progress.h"
#include "game/sheep.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "scores/scores.h"

int32_t level = 1;
std::string thispack = "WIP";
int32_t bonus = 999;
float px = 472.0f, py = 249.0f;
float pjsin = 0.0f;
int32_t pshow = 0;
int32_t sheephit = 0;
float ang = 0.0f;
int32_t topx = 0, botx = 0;

int32_t lives = 3;
int32_t endcode = 0;
int32_t endwait = 0;
int32_t world = 0;
int32_t walklatch = 0;
int32_t jumplatch = 0;
int32_t reload = 0;
int32_t edited = 0;
int32_t keylatch = 0;
int32_t mouselatch = 1;
int32_t genmode = 0;
float walkStep = 0.0f;

namespace {

// A start that cannot go ahead says why, from the cause FolderFault,
// PackReadFault or PrepareWorkingCopy gives: the same line in the feed and in
// the log.
int32_t RefuseStart(const std::string& notice) {
  Debug(notice);
  AddComment(notice, 1);
  return -1;
}

constexpr int32_t EscapeKey = 27;
// Keys that hold the editor's keyboard latch: keypad 1, 2, 3, 4, 6, 8, plus,
// minus, and Space.
constexpr int32_t LatchKeys[] = {97, 98, 99, 100, 102, 104, 107, 109, 32};

// The last frame of play, kept for the "Game Over" screen: a grab of the
// virtual screen's area of the back buffer, in window pixels.
int32_t keptFrame = 0;

void KeepFrame() {
  float x0, y0, x1, y1;
  PlatVirtualToWindow(0.0f, 0.0f, x0, y0);
  PlatVirtualToWindow(static_cast<float>(VScrw), static_cast<float>(VScrh), x1, y1);
  const int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
  if (w <= 0 || h <= 0) return;
  if (keptFrame != 0 && (PlatImageWidth(keptFrame) != w || PlatImageHeight(keptFrame) != h)) {
    PlatFreeImage(keptFrame);
    keptFrame = 0;
  }
  if (keptFrame == 0) {
    keptFrame = PlatCreateImage(w, h, 1, PLAT_IMG_DYNAMIC);
    if (keptFrame == 0) return;
    PlatSetImageHandle(keptFrame, 0.0f, 0.0f);
  }
  PlatGrabImage(keptFrame, static_cast<int>(x0), static_cast<int>(y0), 0);
}

void ShowKeptFrame() {
  if (keptFrame == 0) return;
  ResetDraw();
  PlatSetBlend(PLAT_BLEND_SOLID);
  PlatSetScale(static_cast<float>(VScrw) / static_cast<float>(PlatImageWidth(keptFrame)),
               static_cast<float>(VScrh) / static_cast<float>(PlatImageHeight(keptFrame)));
  PlatDrawImage(keptFrame, 0.0f, 0.0f, 0);
  ResetDraw();
}

void DrawGameOver() {
  struct Pass {
    int32_t reach, r, g, b;
  };
  static const Pass passes[] = {{3, 255, 255, 255}, {2, 8, 8, 8}, {0, 255, 255, 0}};
  for (const Pass& p : passes) {
    for (int32_t dx = -p.reach; dx <= p.reach; dx++) {
      for (int32_t dy = -p.reach; dy <= p.reach; dy++) {
        ResetDraw();
        SetCol(static_cast<float>(p.r), static_cast<float>(p.g), static_cast<float>(p.b), 1.0f);
        PlatSetFont(Font[5]);
        Text(VScrw / 2 + dx, VScrh / 2 + dy, "Game Over", 1, 1);
      }
    }
  }
}

void ReloadStep() {
  if (reload) {
    GetLev(thispack, level);
    reload = 0;
  }
  if (edited) {
    PutLevel(thispack, level);
    GetLevel(levdat);
    edited = 0;
  }
}

void ReleaseLatches() {
  bool held = false;
  for (int32_t k : LatchKeys) held = held || key(k);
  if (!held) keylatch = 0;
  if (!PlatMouseDown(1) && !PlatMouseDown(2)) mouselatch = 0;
}

}  // namespace

int32_t GameSetup() {
  // Every pack, the built-in one, the player's and the working copy, lies in
  // Levels/ beside Files/: without that folder the start names the folder,
  // not a file in it.
  const std::string noFolder = FolderFault("../../Levels/", "the level folder Levels/");
  if (!noFolder.empty())
    return RefuseStart((GameMode == 1 ? "Cannot start a game: " : "Cannot start the level editor: ") + noFolder);
  if (GameMode == 1) {
    std::string bytes;
    if (!PlatReadFile(PackPath(GameName1), bytes)) {
      Debug("Level pack: cannot read " + PackPath(GameName1) + " (" + PlatLastFileError() + ")");
      return RefuseStart("Cannot start a game: the level pack " + PackReadFault(GameName1));
    }
  }
  const std::string fault = PrepareWorkingCopy(GameMode);
  if (!fault.empty()) return RefuseStart("Cannot start: the working copy cannot be made (" + fault + ")");
  lives = endcode = endwait = world = 0;
  walklatch = jumplatch = reload = edited = keylatch = mouselatch = genmode = 0;
  walkStep = 0.0f;
  score = 0;
  Mybadges = 0;
  for (int32_t i = 1; i <= 30; i++) MyBest[i] = 0;
  lives = 3;
  level = GameLevel * 5 - 4;
  thispack = WorkingPackName;
  GetLev(thispack, level);
  scrx = static_cast<float>(VScrw / 2 - 480);
  score = 0;
  mouselatch = 1;
  return 0;
}

void GameFrameBody() {
  FrameHead();
  ObstacleSweep();
  HitSequenceStep();
  WorldStep();
  ProgressStep(world);
  SheepHeight();
  DrawSheep();
  WalkSheep();
  JumpStep();
  HitSound();
  if (GameMode == 0) EditorWalkSteps();
  DrawBands();
  WindStep();
  if (GameMode == 1) {
    StatusLines();
    LevelEndStep();
  } else {
    EditorPanelSteps();
  }
  ReloadStep();
  ReleaseLatches();
}

int32_t GameFrame() {
  GameFrameBody();
  // The frame that ends the game, or one that may open the pause screen (and
  // so end in Quit), is kept to lie under "Game Over".
  if (endcode != 0 || key(EscapeKey)) KeepFrame();
  if (fps(UseFPS, 0, 1 - GameMode) == 99) endcode = 99;
  return endcode;
}

void GameOverScreen() {
  ShowKeptFrame();
  PlatFlip(-1);
  ShowKeptFrame();
  DrawGameOver();
  PlatFlip(-1);
}

int32_t GameEnd() {
  GameOverScreen();
  PlatDelay(1500);
  InGame = 0;
  auto rec = std::make_shared<Scores>();
  High = rec;
  rec->Score = score;
  rec->Timestamp = Timestamp("");
  rec->Badges = Mybadges;
  for (int32_t i = 1; i <= 30; i++) rec->Best[i] = MyBest[i];
  rec->Level = GameLevel;
  rec->GameMode = GameMode;
  rec->GameFlags = GameFlags;
  rec->Quit = endcode == 99 ? 1 : 0;
  // Held while the name is typed, so closing the window then keeps the game.
  HoldScoreRecord(rec);
  GetPlayerName();
  HoldScoreRecord(nullptr);
  rec->Timestamp = Timestamp("");
  rec->Name = MyName;
  AddScoreRecord(rec);
  return 0;
}

int32_t PlayGame() {
  if (GameSetup() != 0) return -1;
  while (GameFrame() == 0) {
  }
  return GameEnd();
}
