// Settings of the score file's scrambling, in this one place. Every build that
// is to read the same score files must use the same values.
//
// The scrambling is obfuscation and a corruption check, not secrecy: the keys
// and constants ship inside every build and anyone with the program can
// recover them. They keep casual edits out of the score file and make damaged
// lines detectable. Never log or show them.
//
// Each value can be overridden at build time, e.g.
//   cmake -DCMAKE_CXX_FLAGS='-DPELMORA_REG_KEY=\"AB12CD34\"' ...
#pragma once

// Key of the stored log-in: 8 capital letters and digits.
#ifndef PELMORA_REG_KEY
#define PELMORA_REG_KEY "PLM4W00L"
#endif

// Phrase the run-time key is built from: 20 letters, blanks and punctuation.
#ifndef PELMORA_GAME_KEY
#define PELMORA_GAME_KEY "Wool, hay & a fence!"
#endif

// The four folds of the run-time key, as multiplier, modulus, offset each.
// Every window offset .. offset + modulus - 1 lies inside the codes 1 to 127.
#ifndef PELMORA_KEY_FOLDS
#define PELMORA_KEY_FOLDS {{3, 89, 20}, {5, 93, 33}, {7, 97, 25}, {2, 91, 30}}
#endif

// Checksum: a small positive multiplier and a modulus below 1,000,000.
#ifndef PELMORA_CHECK_MULTIPLIER
#define PELMORA_CHECK_MULTIPLIER 7
#endif
#ifndef PELMORA_CHECK_MODULUS
#define PELMORA_CHECK_MODULUS 999983
#endif
