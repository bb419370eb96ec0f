// The title screen's side panel and what stands behind it: the scrolling
// button strip, the panel with its tab captions, the tab switch, the score
// tab and the About tab.
#include <cstdlib>
#include <string>

#include "app/about.h"
#include "app/title.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/helpers.h"
#include "framework/sound.h"
#include "framework/state.h"
#include "game/loadgame.h"
#include "platform/input.h"
#include "platform/video.h"
#include "scores/panel.h"

namespace {

// One panel tab: its caption, the keys that choose it, where its click box
// starts and where its caption is centred (fractions of the panel width),
// and whether it exists only with the online switch on.
struct PanelTab {
  int32_t index;
  const char* caption;
  int digitKey;
  int functionKey;
  float boxAt;
  float captionAt;
  bool online;
};
const PanelTab kTabs[] = {
    {0, "1.Hiscore", 49, 112, 0.0f, 0.2f, false},
    {1, "2.Online", 50, 113, 0.33f, 0.5f, true},
    {2, "3.About", 51, 114, 0.66f, 0.8f, false},
};
constexpr float kTabBoxWidth = 0.3f;

bool TabShown(const PanelTab& t) { return !t.online || IsOnline == 1; }

// The strip: ten button pictures 200 apart on a 2000-unit loop, fading out
// over 450 units either side of a point left of the panel, and a fixed
// picture at the left end.
constexpr int32_t kStripStep = 5;
constexpr int32_t kStripLoop = 2000;
constexpr int32_t kStripGap = 200;
constexpr float kStripFade = 450.0f;

void SetAim(float r, float g, float b) {
  AimGradR = r;
  AimGradG = g;
  AimGradB = b;
}

}  // namespace

int32_t SlideOffset() { return 800 - 25 * slide; }

void TitleStrip() {
  stripScroll -= kStripStep;
  if (stripScroll < kStripLoop) stripScroll += kStripLoop;
  SetCol(255, 255, 255, 1);
  SetSize(0.75f);
  const int32_t top = VScrh / 2 + 200 + SlideOffset();
  // panelW is still last frame's width here (0 in the very first frame).
  const int32_t centre = (VScrw - panelW) / 2 + 180;
  for (int32_t n = 1; n <= 10; n++) {
    const int32_t x = ((n + 10) * kStripGap + stripScroll) % kStripLoop;
    float fade = static_cast<float>(std::abs(x - centre)) / kStripFade;
    if (fade > 1) fade = 1;
    PlatSetAlpha(1 - fade);
    drawimg(buttons, x - kStripGap, top, n - 1, 1);
  }
  PlatSetAlpha(1);
  drawimg(buttons, 10, top, 11, 1);
}

void TitlePanel() {
  ResetDraw();
  panelW = MyScrw < 900 ? 415 : 335;
  panelX = VScrw - (panelW + 5) + SlideOffset();
  SetCol(0, 0, 0, 0.5f);
  PlatDrawRect(static_cast<float>(panelX), 5, static_cast<float>(panelW), static_cast<float>(VScrh - 10));
  SetCol(255, 255, 255, 0.3f);
  PlatDrawRect(static_cast<float>(panelX), 5, static_cast<float>(panelW), 35);
  UseFont(1, 2);
  for (const PanelTab& t : kTabs) {
    if (!TabShown(t)) continue;
    SetCol(0, 0, 0, 1);
    if (panelTab == t.index) SetCol(255, 255, 255, 1);
    Text(static_cast<int32_t>(panelX + panelW * t.captionAt), 23, t.caption, 1, 1);
  }
}

void TitleTabSelect() {
  if (intextedit != 0) return;
  for (const PanelTab& t : kTabs) {
    if (!TabShown(t)) continue;
    const int32_t boxX = static_cast<int32_t>(panelX + panelW * t.boxAt);
    const int32_t boxW = static_cast<int32_t>(panelW * kTabBoxWidth);
    const bool held = PlatKeyDown(t.digitKey) || PlatKeyDown(t.functionKey) ||
                      (Mousein(boxX, 5, boxW, 50) && PlatMouseDown(1));
    if (held && tabLatch == 0) {
      panelTab = t.index;
      PlaySFX(98, 2, 1, 0);
      tabLatch = 1;
    }
  }
}

void TitleScoreTab() {
  SetCol(255, 255, 255, 1);
  Graph(panelX, panelW, GameMode, GameLevel, GameFlags, panelTab == 0 ? 1 : 0);
  // Graph leaves its own font and colour: the headings put theirs back.
  SetCol(255, 255, 255, 1);
  UseFont(1, 7);
  if (panelTab != 0) return;
  SetAim(0.2f, 0, 1);
  Text(panelX + panelW / 2, 50, "Hiscores", 1, 0);
}

void TitleAboutTab() {
  SetCol(255, 255, 255, 1);
  UseFont(1, 7);
  if (panelTab != 2) return;
  const int32_t centre = panelX + panelW / 2;
  Text(centre, 50, "About", 1, 0);
  UseFont(1, 2);
  SetAim(0, 0.2f, 1);
  // An empty line keeps its place.
  for (int32_t n = 1; n <= credits && n < 100; n++) Text(centre, 115 + 20 * (n - 1), Credit[n], 1, 0);
}
