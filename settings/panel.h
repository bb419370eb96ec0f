// The slide-down settings panel and the immediate-mode widgets it is built
// from. Each widget is called once per frame: it draws itself, reads this
// frame's pointer, clicks and keys, and applies its change at once.
#pragma once
#include <cstdint>
#include <string>

// Slide offset of the panel, added to the y of everything on it: -300 hidden,
// 20 fully open, always on -300 + 32k. The title screen starts games only
// while it is below -250.
extern int32_t optin;

// Room the panel's texts keep free at the screen's right edge.
constexpr int32_t kPanelEdge = 10;

// One frame of the panel, called by the end-of-frame service in every frame:
// takes the click counts (mh1, mh2), slides towards OptionScreen and, while
// any of it shows, draws it and handles its controls. Returns 0.
int32_t Option();

// A button cycling Options[index] through its states, one per non-empty
// label (l0 always counts). y is without the slide offset. The first label
// "AUDIO" stands for the audio drivers. A label of two lines ("first|second")
// has them 20 apart, centred 6 and 26 below the button's top; a line too
// long for the screen shrinks to end short of its right edge. Returns 1
// while the pointer is over it. Leaves the scale at 2.
int32_t OptionButton(int32_t index, int32_t x, int32_t y, int32_t base, const std::string& l0,
                     const std::string& l1 = "", const std::string& l2 = "",
                     const std::string& l3 = "", const std::string& l4 = "",
                     const std::string& l5 = "");
// A 0..100 slider at (x, y) (slide offset included); returns the value after
// this frame's drag, unclamped.
int32_t OptionSlider(int32_t value, int32_t x, int32_t y, const std::string& label);
// The binding button of KeyV[slot] at (x, y) (slide offset included):
// captures a control while hovered on the open panel, lights while its
// control is held, shows the control's name. Returns 0.
int32_t ControlButton(int32_t slot, int32_t x, int32_t y);
