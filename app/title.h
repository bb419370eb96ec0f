// The title screen: the loop between games. Its state lives in the globals
// below (not in the call stack), so a test can step it one frame at a time
// with TitleFrame().
#pragma once
#include <cstdint>
#include <string>

#include "scores/scores.h"

// The online switch. The Online tab, its log-in form and every exchange with
// the score server exist only while it is 1. The game ships with it at 0 and
// nothing in the game sets it; only tests switch it on.
extern int32_t IsOnline;
// Which log-in field has the keyboard: 0 none, 1 user name, 2 password. Only
// the Online tab's form changes it.
extern int32_t intextedit;

// The title loop's state, carried from frame to frame. All start at 0.
extern int32_t stripScroll;  // button strip scroll, 1995..3995 once running
extern int32_t slide;        // slide-in progress, 0..32 (offset 800 - 25 x slide)
extern int32_t panelW;       // side panel width, 335 or 415
extern int32_t panelX;       // side panel left edge, this frame
extern int32_t panelTab;     // 0 Hiscore, 1 Online, 2 About
extern int32_t tabLatch;     // a tab input acted and is not yet released
extern int32_t loggedIn;     // logged in to the score server
extern int32_t scoreState;   // online refresh: 0 idle .. 3 fetched
extern int32_t loginFailed;  // the last log-in attempt failed
extern int32_t lastEdit;     // intextedit as the log-in form saw it last
extern int32_t loginHeld;    // a log-in ran during the current press of the left button
extern int32_t uploads;      // uploads made during the current refresh
extern int32_t anyHeld;      // the last start scan found a start input held
extern int32_t waitRelease;  // starts and world steps wait for a release
extern int32_t editorRefused;  // the editor could not start; E must be let go first
extern int32_t escLatch;     // Escape must be seen up before it quits
extern int32_t quitFlag;     // Escape ended the title screen

// How far the sliding elements stand from their places: 800 - 25 x slide.
int32_t SlideOffset();

// Reads the progress file and runs the title loop until Escape ends it.
// The exit routine follows in the caller. Returns 0.
int32_t TitleScreen();
// The title loop's entry: Hiscore tab, upto and GameLevel from the progress
// file, play mode, slide-in from its start.
void TitleEnter();
// One whole title frame, from the clear to the Escape test.
void TitleFrame();
// Makes the pictures and fonts of the title's first frame ready (its
// textures made), so that frame need not wait for them; the start-up does it
// during its fixed wait. Draws nothing.
void TitlePrepare();
// Every title state variable back to 0 (the state at program start).
void TitleResetState();

// The game loop the title screen starts (PlayGame); tests put a recorder here.
extern int32_t (*TitleGame)();

// The steps of a frame, in the order TitleFrame runs them.
void TitleSlideStep();
void TitleStrip();
void TitlePanel();
void TitleTabSelect();
void TitleScoreTab();
void TitleOnlineTab();      // header, log-in form or refresh button, fetch, release
void TitleOnlineScores();   // the online panel while logged in, then a requested clearing
void TitleAboutTab();
void TitleHints();
void TitlePromptAndStart();
void TitleStartScan();
void TitleEditorKey();
void TitleWorldSelector();
void TitleLatchRelease();
void TitleLogo();
void TitleEscape();

// The Online tab's pieces, for the tests.
// The failure line of the log-in form, from the lengths of the two fields.
std::string LoginFailText();
// One log-in exchange, as a press of "Login" runs it.
void LoginExchange();
// Fills MOTD[1..motds] from a message text (motds must be 0 first).
void ParseMOTD(const std::string& text);
// The message of the day of an accepted log-in's reply, into MOTD.
void ReadLoginMessage(const std::string& reply);
// One row of an online table from its record line and its results line.
ScoreRef ReadTableEntry(const std::string& recordLine, const std::string& resultsLine);
// The rows of a table download's reply (at most 30), in the reply's order.
ScoreList ReadOnlineTable(const std::string& reply);
// The record text an upload sends, and the whole upload payload.
std::string UploadRecordText(const Scores& r);
std::string UploadData(const Scores& r);
// The table fetch of the Online tab (scoreState 2 to 3).
void RefreshOnlineTable();
