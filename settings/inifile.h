// Setup.ini in Files/: the settings table, the control table and the audio
// driver kept between runs. Every line is read by itself as "key = value";
// the groups and comment lines are there for a human reader only.
#pragma once
#include <cstdint>
#include <string>

// "Setup.ini".
extern const std::string SetupFile;

// Writes Setup.ini from Options, KeyV and AuxDrivers. Expects the game
// folder to be current: steps up to Files/, replaces the file atomically and
// enters the game folder again. A failed write is logged and leaves the old
// file as it was. Returns 0.
int SaveIni();

// Reads the settings file open on stream `file` (0 when it could not be
// opened: logged, nothing read) line by line to its end, applies every line
// it recognises to Options and KeyV and closes the stream. `fp` becomes 1
// when a line named the audio driver; it is never cleared here.
void ReadIni(int file, int32_t& fp);

// Applies one line of the settings file.
void IniApplyLine(const std::string& line, int32_t& fp);

// The settings file's number rule: blanks and codes 9-13 skipped, one sign,
// "%" binary or "$" hex or decimal digits, wrapping in 32 bits; 0 without
// digits.
int32_t IniNumber(const std::string& text);
