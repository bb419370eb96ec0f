// Sound-effect and music playback over the channel tables of
// framework/globals.h (Channel, ChannelVol, sfx).
#pragma once
#include <cstdint>

// The sound-effect entry of Channel taken last: 20-255, 20 at start, so the
// first effect plays on entry 21.
extern int32_t LChan;
// The single channel of PlayMusic, kept outside Channel.
extern int32_t MusicChannel;

// Plays effect id (1-200) on the next entry of the rotation at
// master x sound-effect volume x vol; rate 0.25-4, pan -1..1. Returns 0.
int PlaySFX(int32_t id, float rate, float vol, float pan);
// Plays a sound handle on MusicChannel at master x music volume. Returns 0.
int PlayMusic(int32_t sound);
// Takes the next sound-effect entry for a sound as every effect does:
// advances LChan (255 -> 20), stops a channel still playing there, allocates
// into an empty entry and cues the sound paused. Returns Channel[LChan], 0
// when no channel could be had. The caller sets volume, pan, rate and
// resumes (the badge award uses this).
int32_t TakeEffectChannel(int32_t sound);
