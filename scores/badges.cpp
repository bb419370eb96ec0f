#include "scores/badges.h"

#include "framework/feed.h"
#include "framework/helpers.h"
#include "framework/media.h"
#include "framework/sound.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "platform/audio.h"

std::string BadgeT[16];
int32_t GameBadges = 0;

int32_t GiveBadge(int32_t n) {
  if (n < 1 || n > 16) return 0;
  Mybadges = SetFlag(Mybadges, n, 1);
  // Badge n's title is entry n - 1, as its picture is frame n - 1.
  AddComment(BadgeT[n - 1] + " : " + std::to_string(n), 1);
  const int32_t channel = TakeEffectChannel(BadgeGet);
  if (channel != 0) {
    // Full volume within the player's settings, centred, at normal speed.
    PlatSetChannelVolume(channel, static_cast<float>(static_cast<int64_t>(Options[12]) * Options[11]) / 100 / 100);
    PlatSetChannelPan(channel, 0.0f);
    PlatSetChannelRate(channel, 1.0f);
    PlatResumeChannel(channel);
  }
  return 0;
}
