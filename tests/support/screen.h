#pragma once
// Shared fixtures of the tests that draw on the offscreen display, play
// through the software mixer or need a run folder of their own.
#include <cstdint>
#include <string>
#include <vector>

// Opens a w x h window showing the 1280 x 960 virtual screen and sets
// VScrw x VScrh to match; false when no display opens.
bool OpenTestScreen(int w = 1280, int h = 960);

// A back-buffer pixel as 0xRRGGBB.
uint32_t ScreenPixel(int x, int y);
struct Rgb {
  int r, g, b;
};
Rgb ScreenRgb(int x, int y);
// Anything but black.
bool ScreenLit(int x, int y);

// A w x h picture with a soft, partly transparent left edge, saved as a PNG
// file at `path` and loaded filtered, so filtering and blending both show in
// the pixels; 0 when it could not be made.
int MakeSoftPicture(const std::string& path, int w, int h);
// The drawing state at its defaults: white, opaque, alpha blending, no scale
// and no turn.
void PlainDrawing();

// The texts of the message feed, oldest first.
std::vector<std::string> FeedTexts();

// Makes Files/, Files/Common/ and Files/003/ in the current folder and makes
// the game folder Files/003/ current, as the program runs.
bool MakeGameFolders();

// `frames` stereo frames of the mixer's output; the buffer starts out
// filled with a non-zero value, so every sample must be written.
std::vector<int16_t> MixRender(int frames);
// Frames with any sound in them, in a rendered stereo buffer.
int Audible(const std::vector<int16_t>& out);
