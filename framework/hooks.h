// The services above the framework that the display set-up, the end-of-frame
// service and the exit routine call: the main program fills this table once
// at start-up. A hook left unset does nothing, so the framework runs (and is
// tested) on its own.
#pragma once

struct FrameworkHooks {
  // Display set-up (ChangeRes), in this order.
  void (*LoadScores)();      // the score file, read at the first set-up only
  void (*LoadGame)();        // the game's own media
  // End-of-frame service (fps), in this order.
  void (*DrawScorePopups)();
  void (*SaveSettings)();    // the settings file; also at exit
  void (*SettingsPanel)();   // the settings panel's frame
  void (*PlayMusic)();       // one tick of the music player
  // Exit routine (Finish): SaveEditedPack, SaveSettings, then SaveScores.
  void (*SaveEditedPack)();  // called only while the editor is in a game
  void (*SaveScores)();
};

extern FrameworkHooks Hooks;

// Calls the hook when it is set.
inline void RunHook(void (*hook)()) {
  if (hook) hook();
}
