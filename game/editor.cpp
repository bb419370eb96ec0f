// The level editor's steps of a game frame.
#include "game/editor.h"

#include "framework/controls.h"
#include "framework/draw.h"
#include "framework/feed.h"
#include "framework/helpers.h"
#include "framework/sound.h"
#include "framework/state.h"
#include "game/game.h"
#include "game/generator.h"
#include "game/level.h"
#include "game/packs.h"
#include "game/sheep.h"
#include "platform/input.h"

namespace {

constexpr int32_t ClickSound = 99;
constexpr int32_t WorldWrapSound = 49;
constexpr int32_t LevelWrapSound = 50;

// The hover colour of the panel's labels and values.
void HoverColour() { SetCol(100, 180, 255); }
void White() { SetCol(255, 255, 255); }

// A mouse action takes the latch when its button is held and the latch is
// free.
bool TakeMouse(int32_t button) {
  if (PlatMouseDown(button) == 0 || mouselatch != 0) return false;
  mouselatch = 1;
  return true;
}

// The left button steps a character of the level up, the right one down.
void MouseSteps(int32_t position) {
  if (TakeMouse(1)) {
    Shift(position, 1);
    edited = 1;
  }
  if (TakeMouse(2)) {
    Shift(position, -1);
    edited = 1;
  }
}

// The same for a latched key.
bool TakeKey(int32_t code) {
  if (!key(code) || keylatch != 0) return false;
  keylatch = 1;
  return true;
}

// ---- Header and copy of the previous level -----------------------------

// Text over the sky, with a dark copy under it so that it reads over clouds
// and sun; a text wider than its room (the larger fonts of small windows) is
// drawn smaller, so the header's parts never run into each other.
void PanelText(int32_t x, int32_t y, const std::string& txt, int32_t room) {
  int r, g, b;
  PlatGetColor(r, g, b);
  SetCol(0, 0, 0);
  TextWithin(x + 2, y + 2, txt, room);
  SetCol(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
  TextWithin(x, y, txt, room);
}

void LevelHeader() {
  ResetDraw();
  White();
  UseFont(2, 4);
  PanelText(10, 50, "World ", 90);
  PanelText(100, 50, std::to_string((level + 4) / 5) + " -", 50);
  PanelText(150, 50, std::string(1, static_cast<char>(65 + (level - 1) % 5)), 40);
}

void CopyPreviousLevel() {
  if (!key(CopyKey) || level <= 1) return;
  GetLev(thispack, level - 1);
  PutLevel(thispack, level);
  reload = 1;
}

// ---- Level-step buttons -------------------------------------------------

struct StepButton {
  int32_t x, y;  // hit box, 40 x 50, edges excluded
  const char* label;
  int32_t step;
};
const StepButton StepButtons[] = {
    {90, 0, "-", -5}, {140, 0, "-", -1}, {90, 90, "+", 5}, {140, 90, "+", 1}};

void LevelStepButtons() {
  UseFont(2, 6);
  for (const StepButton& b : StepButtons) {
    White();
    if (Mousein(b.x, b.y, 40, 50)) {
      HoverColour();
      if (TakeMouse(1)) {
        PlaySFX(ClickSound, 1.0f, 1.0f, 0.0f);
        PutLevel(thispack, level);
        level = Limit(level + b.step, 1, 100);
        reload = 1;
      }
    }
    PanelText(b.x + 10, b.y + 10, b.label, 40);
  }
}

// ---- Column guides ------------------------------------------------------

bool ShadedStrip(int32_t n) {
  return n == 2 || n == 5 || n == 8 || n == 12 || n == 16 || n == 19 || n == 22;
}

void ColumnGuides() {
  const float h = static_cast<float>(VScrh);
  for (int32_t n = 0; n <= EditorCells; n++) {
    const float x = static_cast<float>(VScrw / 2 - 400 + 32 * n);
    PlatSetAlpha(0.1f);
    SetCol(0, 0, 0);
    PlatDrawLine(x + 1.0f, 0.0f, x + 1.0f, h);
    White();
    PlatDrawLine(x, 0.0f, x, h);
    if (ShadedStrip(n)) {
      SetCol(255, 255, 255, 0.05f);
      PlatDrawRect(x, 0.0f, 32.0f, h);
    }
  }
  UseFont(2, 4);
  ResetDraw();
}

// ---- Cell strip ---------------------------------------------------------

// The keypad edits of the hovered cell, in the order they are tried: the
// exchanges with the neighbours, then depth, speed and angle steps.
struct KeypadEdit {
  int32_t code;
  int32_t offset;  // 0 exchange, else the character within the cell (2..4)
  int32_t step;
};
const KeypadEdit KeypadEdits[] = {{100, 0, -1}, {102, 0, 1},  {104, 3, 1}, {98, 3, -1},
                                  {107, 2, 1},  {109, 2, -1}, {99, 4, 1},  {97, 4, -1}};

int32_t ColumnHeight() { return VScrh / 2 + 254; }
constexpr int32_t RowBox = 28;  // a row's hit box, square about its value

void HoveredCell(int32_t n, int32_t x) {
  SetCol(0, 0, 80);
  PlatSetAlpha(0.1f);
  PlatDrawRect(static_cast<float>(x - 14), 0.0f, 28.0f, static_cast<float>(ColumnHeight()));
  for (const KeypadEdit& k : KeypadEdits) {
    if (!TakeKey(k.code)) continue;
    if (k.offset == 0) {
      Swap(n, n + k.step);
    } else {
      Shift(4 * n + k.offset, k.step);
    }
    edited = 1;
  }
  MouseSteps(4 * n + 1);
  if (key(RandomCellKey)) {
    RandomObj(n);
    edited = 1;
  }
}

// The code of character `at` (from 0) of levdat; a blank past its end.
int32_t CodeAt(int32_t at) {
  return static_cast<size_t>(at) < levdat.size() ? static_cast<unsigned char>(levdat[at]) : 32;
}

void CellRows(int32_t n, int32_t x) {
  for (int32_t r = 0; r <= 3; r++) {
    PlatSetAlpha(1.0f);
    const int32_t y = RowY(r);
    White();
    if (Mousein(x - RowBox / 2, y - RowBox / 2, RowBox, RowBox)) {
      HoverColour();
      MouseSteps(4 * n + r + 1);
    }
    // A value of two digits is narrowed to its box, clear of its neighbours.
    if (r == 0) {
      TextWithin(x, y, std::string(1, static_cast<char>(CodeAt(4 * n))), RowBox - 2, 0, 1, 1);
    } else if (CodeAt(4 * n) > 48) {
      TextWithin(x, y, std::to_string(CodeAt(4 * n + r) - 48), RowBox - 2, 0, 1, 1);
    }
  }
}

void CellStrip() {
  for (int32_t n = 0; n < EditorCells; n++) {
    const int32_t x = CellX(n);
    if (Mousein(x - 16, 0, 31, ColumnHeight())) HoveredCell(n, x);
    CellRows(n, x);
  }
}

void RowCaptions() {
  static const char* const captions[] = {"Object", "Speed", "Depth", "Angle"};
  White();
  for (int32_t r = 0; r <= 3; r++) Text(10, RowY(r), captions[r], 0, 1);
}

}  // namespace

int32_t CellX(int32_t n) { return VScrw / 2 - 480 + 32 * (n + 1) + 64; }
int32_t RowY(int32_t r) { return VScrh / 2 + 254 + 16 + 32 * r; }

void EditorWalkSteps() {
  if (px < 2.0f && GameMode == 0) {
    px = StartX;
    if (level % 10 == 0) PlaySFX(WorldWrapSound, 1.0f, 1.0f, 0.0f);
    if (level % 10 > 0) PlaySFX(LevelWrapSound, 1.0f, 1.0f, 0.0f);
    walklatch = 1;
    reload = 1;
  }
  if (GameMode != 0 || PlatKeyHit(SaveKey) == 0) return;
  PutLevel(thispack, level);
  Rockerise(PlayerPackName);  // a failure says so itself
}

void EditorPanelSteps() {
  LevelHeader();
  CopyPreviousLevel();
  LevelStepButtons();
  ColumnGuides();
  GeneratorKeys();
  CellStrip();
  RowCaptions();
}
