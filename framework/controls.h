// The control layer: control codes, whether a bound control is held, the scan
// that captures a new binding, and the names shown for codes.
//
// Codes: 0 unbound; 10-254 keys (virtual-key numbering), read as held from
// the keyboard's key-down state; 300-499 joystick inputs, 250 + 50 x stick
// (1-4) + element (0-11 axis directions Y-, Y+, X-, X+, Z-, Z+, U-, U+, V-,
// V+, R-, R+; 20, 23, 25, 28 hat up, left, right, down; 30-49 buttons 0-19),
// held only while that stick is switched on. Every other code is never held,
// the mouse buttons' 1-3 among them, though they have names.
#pragma once
#include <cstdint>
#include <string>

// Joystick tables, entries 1 to 4 for sticks 1 to 4 (entry 0 unused); filled
// once at start-up by the joystick discovery, StickOn toggled by the panel.
extern int32_t StickCount;
extern std::string Stick[5];
extern int32_t StickBut[5];
extern float StickX[5], StickY[5], StickZ[5], StickU[5], StickV[5], StickR[5];
extern int32_t StickHat[5];
extern int32_t StickOn[5];

// 1 while the input named by the code is held, else 0. Any integer accepted.
int key(int32_t code);
// key(KeyV[(player - 1) * 20 + control]); players 1-4, controls 0-19.
int PlayKey(int32_t control, int32_t player);
// Code of the first held input (keys, then sticks), 0 when none or while F11
// or F12 is held.
int32_t GetKey();
// Short name of a control code ("Z", "Up", "X+", "5" ...). A code without a
// key name, in any range, is named by its joystick element (code mod 50): an
// axis or hat name, else the button number (code mod 50) - 30.
std::string KeyName(int32_t code);
