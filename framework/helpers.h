// Small stateless helpers shared by every subsystem.
#pragma once
#include <cstdint>
#include <string>

// Mouse position in virtual-screen units this frame and the previous one,
// kept up to date by the end-of-frame service.
extern int mx, my, wx, wy;

int32_t Limit(int32_t value, int32_t lo, int32_t hi);
float LimitF(float value, float lo, float hi);
int Mousein(int x, int y, int w, int h);
int MouseWasin(int x, int y, int w, int h);
// n-th field of the trimmed text; "-+-" when a field from 3 on is missing.
std::string SplitText(const std::string& txt, const std::string& sep, int n, int alsoSpace = 0);
std::string IniLeft(const std::string& line);
std::string IniRight(const std::string& line);
int32_t Hex2Int(const std::string& txt);
std::string ShuffleString(const std::string& txt);
int GetFlag(int32_t value, int n);
int32_t SetFlag(int32_t value, int n, int on);
std::string MoneyDisplay(int32_t value, const std::string& prefix);
int32_t WhichWayDoIGo(float a, float b, int32_t lo, int32_t hi);
float dcos(float angle);
float dsin(float angle);
int32_t MMillisecs();

// Text helpers used across the game.
std::string Trim(const std::string& s);      // drops leading/trailing codes <= 32
std::string Upper(const std::string& s);     // ASCII letters only
std::string Lower(const std::string& s);
// The platform's text-to-number rule: leading white space, one optional
// sign, then decimal digits up to the first other character, binary digits
// after "%" or hexadecimal digits (either case) after "$"; no digits give 0.
// Wraps in 64 bits instead of overflowing.
int64_t TextToLong(const std::string& s);
// The same, cut to 32 bits (wrapping).
int32_t TextToInt(const std::string& s);
// Left/right/mid as the original text functions (1-based for Mid).
std::string Left(const std::string& s, int n);
std::string Right(const std::string& s, int n);
std::string Mid(const std::string& s, int start, int n = -1);
