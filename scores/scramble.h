// Keyed scrambled text: upper-case hex with two embedded checksums. Used for
// every line of the score file and for the online requests.
#pragma once
#include <cstdint>
#include <string>

extern std::string GameUniqueKey;  // run-time key, built by GetUniqueKey
extern const std::string RegKey;   // key of the stored log-in

// Scrambles text under key; an empty key means GameUniqueKey.
std::string Scramble(const std::string& text, const std::string& key);
// The text Scramble was given, or "XXX" when a checksum fails.
std::string Unscramble(const std::string& text, const std::string& key);
// Builds GameUniqueKey from the build's title, phrase and game number. Returns 0.
int32_t GetUniqueKey();
