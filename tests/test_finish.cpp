#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "framework/debuglog.h"
#include "framework/finish.h"
#include "framework/frame.h"
#include "framework/hooks.h"
#include "framework/pause.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "framework/textentry.h"
#include "game/game.h"
#include "game/packs.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/signals.h"
#include "platform/video.h"
#include "scores/scorefile.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "support/testutil.h"

// The exit routine ends the process, so each case runs it in a death test.
// The child process re-runs the test from its start, so the run folder is a
// fixed path of the test's own, and the parent reads it by absolute paths
// once the child has ended. The services the exit routine calls are hooks
// that write a line to the log, so the log shows which ran and in what order.
namespace {
class Finishing : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Named after the test and the build it runs from (the death tests' fresh
    // copies start in the same folder), so two builds' runs never meet.
    root = ::testing::TempDir() + "pelmora-finish-" + std::to_string(std::hash<std::string>{}(PlatCurrentDir())) +
           "-" + info->name() + "/";
    previous = PlatCurrentDir();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "Files/003");
    std::filesystem::create_directories(root + "Levels");
    ASSERT_TRUE(PlatChangeDir(root + "Files/003/"));
    DebugOpen(root + "Files/Debug.txt");
    Debug("Started");
    SetControlAndSettingsDefaults();
    ASSERT_TRUE(PlatOpenDisplay(640, 480, 0, 60));
    PlatInputReset();
    InGame = 0;
    GameMode = 1;
    Hooks = {};
    Hooks.SaveEditedPack = [] { Debug("hook: editor pack saved"); };
    Hooks.SaveSettings = [] { Debug("hook: settings saved"); };
    Hooks.SaveScores = [] { Debug("hook: scores saved"); };
  }
  void TearDown() override {
    Hooks = {};
    DebugClose();
    PlatChangeDir(previous);
    std::filesystem::remove_all(root);
  }

  void ExpectSavedAndLogged(bool packSaved = false) {
    const std::string log = ReadAll(root + "Files/Debug.txt");
    const std::string tail = std::string(packSaved ? "hook: editor pack saved\r\n" : "") +
                             "hook: settings saved\r\nhook: scores saved\r\n"
                             "Closing Up\r\n\r\nBye!\r\n\r\nPlay again, soon!!\r\n";
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    EXPECT_EQ(log.find("editor pack") != std::string::npos, packSaved);
  }

  // Finish from a screen in the given mode; a key held through the whole
  // release wait (which gives up after 120 polls) then ends the final wait.
  void FinishFrom(int32_t mode, int32_t inGame, bool packSaved) {
    GameMode = mode;
    InGame = inGame;
    PlatScriptKey(65, true);
    EXPECT_EXIT(Finish(), ::testing::ExitedWithCode(0), "");
    ExpectSavedAndLogged(packSaved);
  }

  std::string root, previous;
};
}  // namespace

TEST_F(Finishing, LevelEditorRunningSavesItsWorkingCopy) { FinishFrom(0, 1, true); }
TEST_F(Finishing, LevelEditorPausedSavesNoLevels) { FinishFrom(0, 2, false); }
TEST_F(Finishing, PlayModeSavesNoLevels) { FinishFrom(1, 1, false); }
TEST_F(Finishing, TitleScreenSavesNoLevels) { FinishFrom(0, 0, false); }

// The sound driver is shut down, its device closed, once the saves are
// done: at the scores' save it is still the one started, when the process
// ends it is the silent one.
void ReportAudioDriverAtExit() { std::fprintf(stderr, "driver at exit: %s\n", PlatCurrentAudioDriver().c_str()); }

TEST_F(Finishing, TheSoundDriverIsShutDownAfterTheSaves) {
  for (const std::string& driver : {std::string("OpenAL"), std::string(PlatMixerName)}) {
    SCOPED_TRACE(driver);
    PlatAudioSystem system;
    system.openalStarts = true;
    PlatAudioReset(system);
    ASSERT_TRUE(PlatSetAudioDriver(driver));
    Hooks.SaveScores = [] {
      Debug("hook: scores saved with " + PlatCurrentAudioDriver());
      std::atexit(ReportAudioDriverAtExit);
    };
    PlatScriptKey(65, true);
    EXPECT_EXIT(Finish(), ::testing::ExitedWithCode(0), "driver at exit: Null\n");
    EXPECT_NE(ReadAll(root + "Files/Debug.txt").find("hook: scores saved with " + driver + "\r\n"), std::string::npos);
  }
  PlatAudioReset(PlatAudioSystem{});
}

TEST_F(Finishing, AltF4AtTheEndOfAFrameLeadsToTheExit) {
  PlatScriptKey(115, true);
  PlatScriptKey(165, true);
  EXPECT_EXIT(fps(60, 0, 0), ::testing::ExitedWithCode(0), "");
  ExpectSavedAndLogged();
}

TEST_F(Finishing, CloseRequestAtTheEndOfAFrameLeadsToTheExit) {
  PlatScriptClose();
  PlatScriptKey(32, true);  // held: ends the final wait
  EXPECT_EXIT(fps(60, 0, 0), ::testing::ExitedWithCode(0), "");
  ExpectSavedAndLogged();
}

// A stop signal is a close request that no one may be there to follow with
// a key: the frame leads to the exit, which logs that a stop signal ended
// the game, saves and logs as after a window close but does not wait (the
// fake clock sleeps no more once the scores are saved; the closing wait,
// given no input, would first poll for two seconds). SIGHUP (a terminal
// closed) and SIGINT (Ctrl+C) are taken as SIGTERM is.
int64_t sleptAtScoresSave = 0;
void ReportClosingWait() {
  std::fprintf(stderr, "closing waited %lld ms\n", static_cast<long long>(PlatFakeSleptMs() - sleptAtScoresSave));
}

class StopSignal : public Finishing, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignal, LeadsToTheExitWithoutTheClosingWait) {
  Hooks.SaveScores = [] {
    Debug("hook: scores saved");
    sleptAtScoresSave = PlatFakeSleptMs();
    std::atexit(ReportClosingWait);
  };
  EXPECT_EXIT(
      {
        PlatCatchStopSignals();
        std::raise(GetParam());
        fps(60, 0, 0);
      },
      ::testing::ExitedWithCode(0), "closing waited 0 ms");
  ExpectSavedAndLogged();
  EXPECT_NE(ReadAll(root + "Files/Debug.txt").find("\r\nA stop signal asked the game to end\r\nhook: settings saved\r\n"),
            std::string::npos);
}
INSTANTIATE_TEST_SUITE_P(Finishing, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// More stop signals while the exit saves: those soon after the first (a
// closing terminal sends two SIGHUPs at once, a log-out SIGTERM and then
// SIGHUP) change nothing, and everything is saved; one that comes when the
// saves should long be done (3 s after the first) ends the program at once,
// by that signal, and nothing after it is saved or logged.
struct LaterSignals {
  const char* name;
  int waitMs;                  // real time between the first signal and the rest
  std::vector<int> signals;
  bool killed;                 // by the last signal, with the scores not saved
};
const LaterSignals* laterSignals = nullptr;

TEST_F(Finishing, StopSignalsWhileSavingEndTheProgramOnlyLongAfterTheFirst) {
  const LaterSignals cases[] = {
      {"a second at once", 0, {SIGINT}, false},
      {"SIGHUP 20 ms later", 20, {SIGHUP}, false},
      {"a burst of twenty", 0, std::vector<int>(20, SIGTERM), false},
      {"one 3.1 s later", 3100, {SIGTERM}, true},
  };
  Hooks.SaveSettings = [] {
    Debug("hook: settings saved");
    std::this_thread::sleep_for(std::chrono::milliseconds(laterSignals->waitMs));
    for (int sig : laterSignals->signals) std::raise(sig);
  };
  for (const LaterSignals& c : cases) {
    SCOPED_TRACE(c.name);
    laterSignals = &c;
    const auto statement = [] {
      PlatCatchStopSignals();
      std::raise(SIGTERM);
      fps(60, 0, 0);
    };
    if (c.killed) {
      EXPECT_EXIT(statement(), ::testing::KilledBySignal(c.signals.back()), "");
      const std::string log = ReadAll(root + "Files/Debug.txt");
      EXPECT_NE(log.find("hook: settings saved"), std::string::npos);
      EXPECT_EQ(log.find("hook: scores saved"), std::string::npos);
    } else {
      EXPECT_EXIT(statement(), ::testing::ExitedWithCode(0), "");
      ExpectSavedAndLogged();
    }
  }
}

// A stop signal that the program was started with ignored (nohup) stays
// ignored: the handler is not put in its place, and the signal is not taken
// as one.
TEST_F(Finishing, StopSignalIgnoredAtStartStaysIgnored) {
  EXPECT_EXIT(
      {
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
          std::signal(sig, SIG_IGN);
          PlatCatchStopSignals();
          std::raise(sig);
          struct sigaction now {};
          sigaction(sig, nullptr, &now);
          std::fprintf(stderr, "%s: %s, %s\n", sigabbrev_np(sig), now.sa_handler == SIG_IGN ? "ignored" : "caught",
                       PlatStopSignalled() ? "taken" : "not taken");
          std::signal(sig, SIG_DFL);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "TERM: ignored, not taken\nINT: ignored, not taken\nHUP: ignored, not taken\n");
}

// A system call that a stop signal interrupts goes on: a save under way is
// not cut short. Here a read from a pipe, interrupted by SIGTERM, still gets
// the byte written after the signal.
TEST_F(Finishing, SystemCallInterruptedByAStopSignalGoesOn) {
  EXPECT_EXIT(
      {
        PlatCatchStopSignals();
        int ends[2];
        if (pipe(ends) != 0) std::exit(2);
        const pthread_t reader = pthread_self();
        std::thread writer([&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          pthread_kill(reader, SIGTERM);
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          if (write(ends[1], "x", 1) != 1) std::exit(2);
        });
        char byte = 0;
        const ssize_t got = read(ends[0], &byte, 1);
        const int error = errno;
        writer.join();
        std::fprintf(stderr, "read %zd: %s, %s\n", got, got == 1 ? "the byte" : std::strerror(error),
                     PlatStopSignalled() ? "signalled" : "not signalled");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "read 1: the byte, signalled");
}

// Waits for a held key or button to be let go (entering the pause screen
// with Escape, the name entry with the left button) end on a stop signal,
// and the next frame's end leads to the exit. The alarm ends a wait that
// does not.
struct HeldIntoAScreen {
  const char* name;
  void (*hold)();
  int32_t (*screen)();
};

TEST_F(Finishing, StopSignalEndsTheWaitForAHeldKeyToBeLetGo) {
  const HeldIntoAScreen cases[] = {
      {"Escape into the pause screen", [] { PlatScriptKey(27, true); }, PauseMe},
      {"the left button into the name entry", [] { PlatScriptMouseButton(1, true); }, GetPlayerName},
  };
  for (const HeldIntoAScreen& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          alarm(5);
          InGame = 2;
          PlatCatchStopSignals();
          c.hold();
          std::raise(SIGTERM);
          c.screen();
        },
        ::testing::ExitedWithCode(0), "");
    ExpectSavedAndLogged();
  }
}

// Closing the window while the name is typed after a game: the exit adds the
// game's record with the name typed so far (the default name when none), and
// the score file holds it.
void CloseAtTheNameEntry(const std::string& root, const char* typed, const std::string& stored) {
  GetUniqueKey();
  EXPECT_EXIT(
      {
        score = 4321;
        GameMode = 1;
        InGame = 1;
        MyName = typed;
        StartupHooks();  // the real savers
        FrameObserver = [] {
          PlatScriptClose();
          PlatScriptKey(32, true);  // held: ends the final wait
        };
        GameEnd();
      },
      ::testing::ExitedWithCode(0), "");
  // The exit ran in a fresh copy of this test, which made the folders anew.
  ASSERT_TRUE(PlatChangeDir(root + "Files/003/"));
  Highscores.clear();
  ForgetScoresLoaded();
  LoadScores();
  ASSERT_EQ(Highscores.size(), 1u);
  EXPECT_EQ(Highscores.front()->Score, 4321);
  EXPECT_EQ(Highscores.front()->Name, stored);
}

TEST_F(Finishing, CloseAtTheNameEntryKeepsTheGame) { CloseAtTheNameEntry(root, "Ann", "Ann"); }
TEST_F(Finishing, CloseAtAnEmptyNameEntryKeepsTheGame) { CloseAtTheNameEntry(root, "", "Player"); }
