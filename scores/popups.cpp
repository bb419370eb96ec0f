/*
 * Gimme adds points to the running score and queues a pop-up for them. DrawScores, run once per
 * frame, takes one frame off each queued pop-up, lifts it, draws it with alpha t / 120 and drops
 * it once its frames reach zero.
 */
#include "scores/popups.h"

#include <cstddef>
#include <string>

#include "framework/draw.h"
#include "framework/globals.h"
#include "framework/state.h"
#include "framework/wrap.h"

std::vector<ore> scoreget;

int32_t Gimme(int32_t n, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
  score = WrapAdd(score, n);
  ore sc;
  sc.n = n;
  sc.x = static_cast<float>(x);
  sc.y = static_cast<float>(y);
  sc.t = 120;
  sc.r = r;
  sc.g = g;
  sc.b = b;
  scoreget.push_back(sc);
  return 0;
}

int32_t DrawScores() {
  PlatSetFont(Font[3]);
  ResetDraw();
  for (size_t i = 0; i < scoreget.size();) {
    ore& sc = scoreget[i];
    sc.t -= 1;
    sc.y -= 0.25f;
    SetCol(static_cast<float>(sc.r), static_cast<float>(sc.g), static_cast<float>(sc.b),
           static_cast<float>(sc.t / 120.0));
    Text(static_cast<int32_t>(sc.x - scrx), static_cast<int32_t>(sc.y - scry), std::to_string(sc.n), 1, 1);
    // After an erase, i already indexes the next pop-up, so i advances only otherwise; each pop-up
    // is drawn 120 times, the last at alpha 0.
    if (sc.t == 0)
      scoreget.erase(scoreget.begin() + static_cast<ptrdiff_t>(i));
    else
      i++;
  }
  return 0;
}
