// Whole game frames stepped headless with scripted keys: the set-up, the
// walk across a level, hits and the fourth-hit game over, the level end with
// its payout, announcements and extra lives, the skip key, the progress
// write, the end after level 100 and the score record at the game's end (also
// on a full disk).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/debuglog.h"
#include "framework/draw.h"
#include "framework/feed.h"
#include "framework/keptfiles.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "framework/textentry.h"
#include "game/game.h"
#include "game/level.h"
#include "game/levelend.h"
#include "game/packs.h"
#include "game/progress.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "scores/scorefile.h"
#include "scores/scores.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

constexpr int LeftKey = 37, SkipKeyCode = 74;

// A pack of 20 worlds whose levels are empty unless given.
std::string MakePack(const std::map<int, std::string>& levels) {
  std::string out = "// test pack\r\n";
  for (int g = 1; g <= 20; g++) {
    out += "if (grp==" + std::to_string(g) + ") {\r\n";
    for (int k = 1; k <= 5; k++) {
      auto it = levels.find(5 * g - 5 + k);
      const std::string text = it == levels.end() ? "" : it->second;
      out += "    case " + std::to_string(k) + ": strcpy(LevDat,\"" + text + "\"); break;\r\n";
    }
    out += "}\r\n";
  }
  return out;
}

// Level 1 holds an invisible hazard (kind 24, length 0) at column 23, x 368.
const std::string Hazard = std::string(80, ' ') + "O00 ";

class Game : public ::testing::Test {
 protected:
  void SetUp() override {
    SetControlAndSettingsDefaults();
    PlatInputReset();
    PlatFakeClockSet(100000);
    PlatMakeDir("Levels");
    ASSERT_TRUE(MakeGameFolders());
    WriteAll("blank.txt", MakePack({{1, "blank"}}));
    WriteAll("../../Levels/Pelmora.txt", MakePack({{1, Hazard}}));
    VScrw = 1280;
    VScrh = 960;
    DrawMax[1] = 1000;
    GameMode = 1;
    GameLevel = 1;
    upto = 20;
    InGame = 1;
    comments.clear();
  }
  void TearDown() override {
    PlatInputReset();
    InGame = 0;
  }
  void Start(int32_t startWorld) {
    GameLevel = startWorld;
    ASSERT_EQ(GameSetup(), 0);
  }
  // Runs frames until pred holds (at most max); returns the frames run.
  template <typename Pred>
  int RunUntil(Pred pred, int max = 5000) {
    int n = 0;
    while (!pred() && n < max) {
      GameFrame();
      n++;
    }
    return n;
  }
  // The game's end; the name entry runs frames until Enter, so Enter is
  // tapped after every frame.
  int32_t EndGame() {
    FrameObserver = [] { PlatScriptKeyTap(13); };
    const int32_t r = GameEnd();
    FrameObserver = nullptr;
    return r;
  }
  ScopedTempDir dir;
};

}  // namespace

TEST_F(Game, SetUpChoosesLevelPackAndState) {
  Start(20);
  EXPECT_EQ(level, 96);
  EXPECT_EQ(thispack, "WIP");
  EXPECT_EQ(lives, 3);
  EXPECT_EQ(mouselatch, 1);
  EXPECT_EQ(ReadAll("../../Levels/WIP.txt"), ReadAll("../../Levels/Pelmora.txt"));
  EXPECT_EQ(ReadAll("../../Levels/My Levels.txt"), ReadAll("blank.txt"));
  EXPECT_EQ(upto, 20);

  // The editor works on the player's pack, which play never changes.
  WriteAll("../../Levels/My Levels.txt", MakePack({{1, "1340"}}));
  GameMode = 0;
  Start(1);
  EXPECT_EQ(ReadAll("../../Levels/WIP.txt"), MakePack({{1, "1340"}}));
  EXPECT_EQ(GridAt(3, GKind), 1);
  GameMode = 1;

  // A second game starts clean whatever the first left.
  score = 500;
  lives = 7;
  Mybadges = 3;
  MyBest[30] = 1;
  endwait = 4;
  for (auto [w, x] : {std::pair<int32_t, float>{1280, 160}, {1600, 320}, {1440, 240}}) {
    VScrw = w;
    Start(1);
    EXPECT_EQ(scrx, x);
  }
  EXPECT_EQ(score, 0);
  EXPECT_EQ(lives, 3);
  EXPECT_EQ(Mybadges, 0);
  EXPECT_EQ(MyBest[30], 0);
  EXPECT_EQ(endwait, 0);
}

TEST_F(Game, MissingBuiltInPackStartsNoGame) {
  PlatDeleteFile("../../Levels/Pelmora.txt");
  WriteAll("../../Levels/WIP.txt", "old");
  GameLevel = 1;
  EXPECT_EQ(GameSetup(), -1);
  EXPECT_EQ(ReadAll("../../Levels/WIP.txt"), "old");
  EXPECT_EQ(FeedTexts(), std::vector<std::string>{"Cannot start a game: the level pack Levels/Pelmora.txt is missing"});
}

TEST_F(Game, FirstFrameCountsAndWalksAtTheOrdinaryPace) {
  Start(19);
  PlatScriptKey(LeftKey, true);
  GameFrame();
  EXPECT_EQ(ang, 1.0f);
  EXPECT_EQ(world, 19);
  EXPECT_EQ(px, 469.5f);
  GameFrame();
  EXPECT_EQ(px, 468.1f);
}

TEST_F(Game, WalkingALevelEndsItAndLatchesTheWalk) {
  WriteAll("../../Levels/Pelmora.txt", MakePack({}));
  Start(1);
  PlatScriptKey(LeftKey, true);
  const int frames = RunUntil([] { return px < 2.0f; });
  EXPECT_EQ(frames, 189);
  EXPECT_EQ(px, -2.5f);  // -0.5 at the entry, then the level end's 2
  EXPECT_EQ(FeedTexts(), std::vector<std::string>{"Level Complete"});
  RunUntil([] { return level == 2; });
  EXPECT_EQ(px, 472.0f);
  EXPECT_EQ(bonus, 999);
  EXPECT_EQ(walklatch, 1);
  EXPECT_GT(score, 0);
  EXPECT_EQ(score % 3, 0);
  // Still held: the sheep stands until the walk control is let go once.
  for (int i = 0; i < 5; i++) GameFrame();
  EXPECT_EQ(px, 472.0f);
  PlatScriptKey(LeftKey, false);
  GameFrame();
  PlatScriptKey(LeftKey, true);
  GameFrame();
  EXPECT_EQ(px, 469.5f);
}

TEST_F(Game, PayoutPauseAndAdvance) {
  Start(1);
  bonus = 100;
  px = 1.0f;
  for (int f = 1; f <= 29; f++) GameFrame();
  EXPECT_EQ(score, 270);  // 90 points times three lives
  EXPECT_EQ(level, 1);
  EXPECT_EQ(endwait, 20);
  GameFrame();
  EXPECT_EQ(level, 2);
  EXPECT_EQ(endwait, 0);
  EXPECT_EQ(bonus, 999);
  EXPECT_EQ(FeedTexts(), std::vector<std::string>{"Level Complete"});
}

TEST_F(Game, WorldEndsGiveLivesAndAnnouncements) {
  struct Case {
    int32_t level;
    float px;
    int32_t lives;
    std::vector<std::string> messages;
  } cases[] = {
      {5, 1.5f, 5, {"World Complete", "Extra Life", "World Complete", "Extra Life"}},
      {20, 1.0f, 4, {"World Complete", "Extra Life", "Jump Button Unlocked"}},
      {94, 1.6f, 3, {"Level Complete", "Level Complete"}},
      {7, -1.0f, 3, {}},
  };
  for (const Case& c : cases) {
    Start(1);
    comments.clear();
    level = c.level;
    px = c.px;
    bonus = 0;
    GameFrame();
    GameFrame();
    EXPECT_EQ(lives, c.lives) << c.level;
    EXPECT_EQ(FeedTexts(), c.messages) << c.level;
  }
}

TEST_F(Game, SkipKeyEndsTheLevelWithoutBonus) {
  Start(1);
  PlatScriptKey(SkipKeyCode, true);
  GameFrame();
  PlatScriptKey(SkipKeyCode, false);
  EXPECT_EQ(endwait, 1);
  EXPECT_EQ(px, -1.0f);
  EXPECT_EQ(FeedTexts(), std::vector<std::string>{"Level Complete"});
  for (int i = 0; i < 19; i++) GameFrame();
  EXPECT_EQ(level, 1);
  GameFrame();
  EXPECT_EQ(level, 2);
  EXPECT_EQ(score, 0);
}

TEST_F(Game, HitsCostLivesAndTheFourthEndsTheGame) {
  Start(1);
  PlatScriptKey(LeftKey, true);
  int hits = 0;
  while (endcode == 0 && hits < 6) {
    RunUntil([] { return sheephit != 0; });
    ASSERT_EQ(sheephit, 2);  // already advanced in the frame of the hit
    EXPECT_LT(px, 383.0f);
    hits++;
    const int32_t livesAtHit = lives;
    for (int f = 1; f <= 27; f++) GameFrame();
    EXPECT_EQ(lives, livesAtHit);
    EXPECT_EQ(GameFrame(), livesAtHit == 0 ? 1 : 0);
    EXPECT_EQ(sheephit, 30);
    EXPECT_EQ(lives, livesAtHit - 1);
    if (endcode != 0) break;
    GameFrame();  // the restart, which walks on at once
    EXPECT_EQ(sheephit, 0);
    EXPECT_EQ(px, 469.5f);
    EXPECT_EQ(bonus, 998);
  }
  EXPECT_EQ(hits, 4);
  EXPECT_EQ(endcode, 1);
  EXPECT_EQ(lives, -1);
}

TEST_F(Game, RestartDuringTheLevelEndPauseFreesTheSheep) {
  Start(1);
  sheephit = 20;
  bonus = 0;
  px = 1.0f;
  for (int f = 1; f <= 10; f++) GameFrame();
  EXPECT_EQ(endwait, 10);
  GameFrame();  // sheephit passes 30: the level starts again
  EXPECT_EQ(endwait, 0);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(px, 472.0f);
  PlatScriptKey(LeftKey, true);
  GameFrame();
  EXPECT_EQ(px, 469.5f);
}

TEST_F(Game, EnteringANewWorldWritesTheProgressFile) {
  upto = 1;
  Start(1);
  level = 5;
  px = 1.0f;
  bonus = 0;
  RunUntil([] { return level == 6; });
  EXPECT_EQ(PlatFileType(ProgressFile), 0);
  EXPECT_EQ(upto, 1);
  GameFrame();
  EXPECT_EQ(ReadAll(ProgressFile), std::string("\x02\x00\x00\x00", 4));
  EXPECT_EQ(upto, 2);
}

TEST_F(Game, FinishingLevelHundredEndsTheGameInThatFrame) {
  Start(20);
  level = 100;
  px = 1.0f;
  bonus = 0;
  for (int f = 1; f <= 20; f++) EXPECT_EQ(GameFrame(), 0);
  EXPECT_EQ(GameFrame(), 1);
  EXPECT_EQ(level, 101);
  EXPECT_EQ(upto, 20);
  EXPECT_EQ(levdat, std::string(117, ' '));
}

TEST_F(Game, GameEndEntersAScoreRecord) {
  GameMode = 0;
  Start(4);
  endcode = 99;
  Highscores.clear();
  MyName = "Tester";
  EXPECT_EQ(EndGame(), 0);
  EXPECT_EQ(InGame, 0);
  ASSERT_EQ(Highscores.size(), 1u);
  const Scores& r = *Highscores.front();
  EXPECT_EQ(High.get(), &r);
  EXPECT_EQ(r.Score, 0);
  EXPECT_EQ(r.Quit, 1);
  EXPECT_EQ(r.GameMode, 0);
  EXPECT_EQ(r.Level, 4);
  EXPECT_EQ(r.Name, "Tester");
  EXPECT_GT(r.Timestamp, 0);
  GameMode = 1;
}

// The disk fills up just as the score file is saved after the name entry:
// the record stays in the table, the old file stays whole, and the player
// is told once in the message feed (and the log), not at every later
// failure; once the disk has room again the next save stores every record.
TEST_F(Game, AScoreSaveOnAFullDiskSaysSoInTheFeed) {
  const std::string note = "nuscores.dat could not be saved";
  auto notes = [&] {
    int n = 0;
    for (const ment& m : comments) n += m.txt == note;
    return n;
  };
  DebugOpen("../Debug.txt");
  ForgetKeptFiles();
  ForgetScoresLoaded();
  Highscores.clear();
  LoadScores();
  ASSERT_TRUE(ScoresLoaded());
  PlatInjectFileFault(PLAT_FAULT_DISK_FULL, "nuscores.dat");
  MyName = "Dolly";
  for (int game = 1; game <= 2; game++) {
    Start(1);
    endcode = 99;
    EXPECT_EQ(EndGame(), 0);
    EXPECT_EQ(Highscores.size(), static_cast<size_t>(game));
    EXPECT_EQ(PlatFileType("nuscores.dat"), 0);
    EXPECT_EQ(notes(), 1) << "after game " << game;
  }
  PlatInjectFileFault(PLAT_FAULT_NONE);
  DebugClose();
  const std::string log = ReadAll("../Debug.txt");
  EXPECT_NE(log.find("Score file could not be written: "), std::string::npos) << log;
  EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;

  Start(1);
  endcode = 99;
  EndGame();
  comments.clear();
  LoadScores();
  EXPECT_EQ(Highscores.size(), 3u);
  EXPECT_EQ(notes(), 0);
  Highscores.clear();
  ForgetScoresLoaded();
}

TEST_F(Game, GameOverLiesOverTheLastFrameOfPlay) {
  ASSERT_TRUE(OpenTestScreen(640, 480));
  Start(1);
  lives = 0;
  sheephit = 29;
  ASSERT_EQ(GameFrame(), 1);
  // Whatever the back buffer holds after the last flip, the end screen shows
  // the kept frame: the dark panel across the bottom (grey 0.12 x 255 over
  // the black field) and the black field above it.
  PlatCls();
  GameOverScreen();
  const int pm = PlatGrabPixmap(0, 0, 640, 480);
  EXPECT_NEAR(static_cast<int>(PlatReadPixel(pm, 40, 470) & 0xFF), 31, 3);
  EXPECT_EQ(PlatReadPixel(pm, 40, 100) & 0xFFFFFF, 0u);
  PlatFreePixmap(pm);
  PlatCloseDisplay();
}

TEST(LevelEnd, TitlesAndPayoutSteps) {
  struct Title {
    int32_t level;
    std::string text;
  } titles[] = {{1, "World 1-A"}, {5, "World 1-E"}, {6, "World 2-A"}, {100, "World 20-E"}};
  for (const Title& t : titles) EXPECT_EQ(LevelTitle(t.level), t.text);
  struct Pay {
    int32_t bonus, payout, left;
  } pays[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 3, 0}, {5, 3, 2}, {6, 6, 0},
              {9, 6, 3}, {10, 10, 0}, {999, 10, 989}};
  for (const Pay& p : pays) {
    int32_t b = p.bonus;
    EXPECT_EQ(TakePayout(b), p.payout) << p.bonus;
    EXPECT_EQ(b, p.left) << p.bonus;
  }
}

TEST_F(Game, EditorFramesHaveNoBonusLivesOrLevelEnd) {
  WriteAll("../../Levels/My Levels.txt", MakePack({{1, Hazard}}));
  GameMode = 0;
  Start(1);
  PlatScriptKey(LeftKey, true);
  RunUntil([] { return sheephit != 0; });
  RunUntil([] { return sheephit == 0; });
  EXPECT_EQ(lives, 3);
  EXPECT_EQ(endcode, 0);
  EXPECT_EQ(bonus, 999);
  px = 1.0f;
  for (int i = 0; i < 30; i++) GameFrame();
  EXPECT_EQ(level, 1);
  EXPECT_EQ(endwait, 0);
  EXPECT_TRUE(FeedTexts().empty());
  GameMode = 1;
}
