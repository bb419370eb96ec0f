/*
 * Checks what a point award and a badge leave behind. Gimme adds to the global score at once and
 * queues a popup that DrawScores ages and then removes. GiveBadge sets a bit in Mybadges, posts to
 * the comments feed and plays BadgeGet on the next channel after LChan, and the mixer is rendered
 * to hear it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/feed.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/media.h"
#include "framework/sound.h"
#include "framework/tables.h"
#include "game/game.h"
#include "game/game.h"
#include "platform/audio.h"
#include "platform/video.h"
#include "scores/badges.h"
#include "scores/popups.h"
#include "support/testutil.h"

namespace {

// A short 16-bit mono WAV of a loud square wave.
std::string SquareWav(int frames) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data;
  for (int i = 0; i < frames; i++) data += u16(static_cast<uint16_t>((i / 50) % 2 ? 12000 : -12000));
  // PCM header: RIFF size 36 plus the data, format 1, one channel, 44100 frames and 88200 bytes a
  // second, 2 bytes a frame at 16 bits.
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
         u32(44100) + u32(88200) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

}  // namespace

TEST(ScorePopups, PointsReachTheScoreAtOnceAndThePopupLivesFor120Draws) {
  scoreget.clear();
  score = 100;
  // The first argument goes straight into score: 100 - 30 = 70.
  Gimme(-30, 50, 10, 300, -4, 7);
  EXPECT_EQ(score, 70);
  ASSERT_EQ(scoreget.size(), 1u);
  EXPECT_EQ(scoreget[0].t, 120);
  EXPECT_EQ(scoreget[0].r, 300);  // stored as given
  Gimme(5, 0, 0, 1, 2, 3);
  // Each draw takes one from t and lifts y by 0.25 from 10, so both popups remain after 119 draws.
  for (int k = 1; k <= 119; k++) {
    DrawScores();
    ASSERT_EQ(scoreget.size(), 2u);
    EXPECT_EQ(scoreget[0].t, 120 - k);
    EXPECT_FLOAT_EQ(scoreget[0].y, 10.0f - 0.25f * static_cast<float>(k));
  }
  DrawScores();  // the 120th draw, at alpha 0, then gone
  EXPECT_TRUE(scoreget.empty());
}

TEST(ScorePopups, DrawingSelectsTheFontAndResetsTheStateEvenWhenEmpty) {
  scoreget.clear();
  PlatSetFont(0);
  PlatSetScale(3, 3);
  DrawScores();
  // Font 3 is chosen when loaded, and the scale returns to 1 though nothing was drawn.
  EXPECT_EQ(PlatGetFont(), Font[3] ? Font[3] : 0);
  float sx, sy;
  PlatGetScale(sx, sy);
  EXPECT_EQ(sx, 1.0f);
}

TEST(Badges, SetTheirBitPostAMessageAndTakeTheNextChannel) {
  // GiveBadge(n) sets bit n - 1, so this marks badge 5 as held; a repeated badge 3 still posts and
  // takes a channel.
  Mybadges = SetFlag(0, 5, 1);
  comments.clear();
  LChan = 255;
  Options[11] = Options[12] = 50;
  GiveBadge(3);
  GiveBadge(3);
  GiveBadge(16);
  EXPECT_EQ(Mybadges, (1 << 2) | (1 << 4) | (1 << 15));
  EXPECT_EQ(comments.size(), 3u);
  EXPECT_EQ(LChan, 22);  // 255 wraps to 20, then 21, 22
  // Out of range: nothing at all.
  GiveBadge(0);
  GiveBadge(17);
  GiveBadge(-3);
  EXPECT_EQ(Mybadges, (1 << 2) | (1 << 4) | (1 << 15));
  EXPECT_EQ(comments.size(), 3u);
  EXPECT_EQ(LChan, 22);
}

TEST(Badges, TheJingleIsHeard) {
  ScopedTempDir tmp;
  ASSERT_TRUE(PlatSetAudioDriver(PlatMixerName));
  WriteAll("jingle.wav", SquareWav(8000));
  const int32_t saved = BadgeGet;
  BadgeGet = PlatLoadSound("jingle.wav");
  ASSERT_NE(BadgeGet, 0);
  Options[11] = Options[12] = 100;
  GiveBadge(2);
  std::vector<int16_t> out(2 * 2048);
  PlatMixRender(out.data(), 2048);
  int peak = 0;
  for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_GT(peak, 3000);
  // Stopping the channel and restoring BadgeGet keep the jingle out of later tests.
  PlatStopChannel(Channel[LChan]);
  PlatFreeSound(BadgeGet);
  BadgeGet = saved;
}
