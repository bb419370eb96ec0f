// Polled input: keyboard, mouse, typed characters and the window-close
// request. Keys use the virtual-key numbering the game's control codes speak
// (8 Backspace, 9 Tab, 13 Return, 27 Escape, 32 Space, 37-40 arrows, 48-57
// digits, 65-90 letters, 96-111 keypad, 112-123 F1-F12, 160-165 shifts,
// controls and alts, 186-222 punctuation). Every query first takes in the
// pending events, so callers never pump the queue themselves.
#pragma once
#include <string>

// Takes in every pending event: keys, typed text, mouse, focus, joystick
// hot-plug notices and the window-close request. The only place that drains
// SDL's event queue.
void PlatPollEvents();
// True once the window was asked to close (its close button, or Alt+F4 when
// the window manager turns it into a close request); reading clears it. A
// stop signal (signals.h) is a close request that stays.
bool PlatCloseRequested();

// Keyboard. Codes outside 0-255, and codes no key produces, are never down.
int PlatKeyDown(int code);   // 1 while held
int PlatKeyHit(int code);    // presses (up-to-down changes) since last read; resets
// Empties the typed-character queue and clears every key's count and state.
void PlatFlushKeys();
// Next typed character (Latin-1 code 32-255), 0 when the queue is empty. At
// most 256 characters wait; typed text outside 32-255 is dropped at entry.
int PlatGetChar();

// Mouse: button 1 left, 2 right, 3 middle.
int PlatMouseDown(int button);
int PlatMouseHit(int button);  // presses since last read; resets
void PlatFlushMouse();
// Pointer position in virtual-screen units (the video layer's mapping of
// window pixels; moving, showing and hiding the pointer are in video.h).
int PlatMouseX();
int PlatMouseY();

// Scripted input for headless tests: each helper pushes a synthesised SDL
// event that the next poll takes in exactly like a real one, so screens can be
// driven frame by frame.
void PlatScriptKey(int code, bool down);
void PlatScriptKeyTap(int code);                 // down then up (one press)
// The same change of a key, taken in by the first poll once the fake clock
// has moved on `ms` (a wait that polls the keys then ends at a known time).
void PlatScriptKeyLater(int code, bool down, int ms);
void PlatScriptMouseMove(int x, int y);          // virtual-screen units
void PlatScriptMouseButton(int button, bool down);
void PlatScriptText(const std::string& latin1);  // typed characters
void PlatScriptFocusLost();
void PlatScriptClose();
// Forgets every key, button, count, queued character and the close request
// (tests start from a clean slate).
void PlatInputReset();
