/*
 * Handles the end of a level: the status text, the bonus pay-out and the step to the next level.
 * LevelEndStep runs each frame; once the sheep passes px 2 it announces the finish, moves the
 * sheep 2 further left per frame, pays the bonus into the score, then waits out 21 frames with an
 * empty bonus before starting the next level.
 */
#include "game/levelend.h"

#include "framework/controls.h"
#include "framework/draw.h"
#include "framework/feed.h"
#include "framework/sound.h"
#include "framework/wrap.h"
#include "game/game.h"
#include "game/sheep.h"

std::string LevelTitle(int32_t level) {
  // Example: level 7 gives world 2, letter 'B', so "World 2-B".
  return "World " + std::to_string((level + 4) / 5) + "-" +
         std::string(1, static_cast<char>(65 + (level - 1) % 5));
}

int32_t TakePayout(int32_t& bonus) {
  int32_t payout = 0;
  // Takes up to 10 per call: bonus 5 pays 1 and 2, leaving 2.
  for (int32_t step = 1; step <= 4; step++) {
    if (bonus >= step) {
      bonus -= step;
      payout += step;
    }
  }
  return payout;
}

void StatusLines() {
  UseFont(1, 5);
  SetCol(255, 255, 255);
  PlatSetAlpha(0.5f);
  Text(VScrw / 2, VScrh - 150, LevelTitle(level), 1, 1);
  SetCol(0, 0, 0);
  PlatSetAlpha(0.5f);
  // Negative lives are shown as 0.
  Text(VScrw / 2, VScrh - 100, "Lives : " + std::to_string(lives < 0 ? 0 : lives), 1, 1);
  Text(static_cast<int32_t>(VScrw * 0.75), VScrh - 50, "Bonus : " + std::to_string(bonus), 1, 1);
  Text(static_cast<int32_t>(VScrw * 0.25), VScrh - 50, "Score : " + std::to_string(score), 1, 1);
}

namespace {

void Announce() {
  const int32_t r = level % 10;
  // True at levels 5, 10, 15 and so on, the last level of each world.
  if (r == 0 || r == 5) {
    PlaySFX(49, 1.0f, 1.0f, 0.0f);
    lives++;
    AddComment("World Complete", 1);
    AddComment("Extra Life", 1);
    if (level == 20) AddComment("Jump Button Unlocked", 1);
  } else {
    PlaySFX(50, 1.0f, 1.0f, 0.0f);
    AddComment("Level Complete", 1);
  }
}

}  // namespace

void LevelEndStep() {
  if (bonus > 0) bonus--;
  // The skip key ends the bonus and puts the sheep at the finish at once.
  if (key(SkipKey) && px > 1.0f) {
    px = 1.0f;
    bonus = 0;
  }
  if (!(px < 2.0f)) return;
  if (px > -1.0f) Announce();
  px = px - 2.0f;
  // The payout is multiplied by the lives left, with wrapping arithmetic.
  score = WrapAdd(score, WrapMul(TakePayout(bonus), lives));
  if (bonus > 0) return;
  bonus = 0;
  endwait++;
  // Reaching 21 frames reloads at the start position; passing level 100 sets endcode.
  if (endwait > 20) {
    px = StartX;
    walklatch = 1;
    reload = 1;
    level++;
    endwait = 0;
    if (level > 100) endcode = 1;
  }
}
