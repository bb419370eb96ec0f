// Floating score pop-ups: points that rise and fade over 120 frames.
#pragma once
#include <cstdint>
#include <vector>

struct ore {
  int32_t n = 0;       // points shown
  float x = 0.0f;      // drawn at x - scrx
  float y = 0.0f;      // drawn at y - scry; rises 0.25 per frame
                       // (scrx, scry: framework/state.h)
  int32_t t = 0;       // frames left
  int32_t r = 0, g = 0, b = 0;
};

extern std::vector<ore> scoreget;  // live pop-ups, oldest first

// Adds n to the running game's score and starts a pop-up showing it. Returns 0.
int32_t Gimme(int32_t n, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b);
// Ages and draws every pop-up; called first by the end-of-frame service. Returns 0.
int32_t DrawScores();
