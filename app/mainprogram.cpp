/*
 * Runs start-up, the title screen, then the exit routine; later calls return 0 at once.
 */
#include "app/mainprogram.h"

#include "app/startup.h"
#include "app/title.h"
#include "framework/finish.h"

int32_t MainProgramEntered = 0;

int MainProgram() {
  if (MainProgramEntered) return 0;
  MainProgramEntered = 1;
  // A failed start-up returns 1 before the title screen and exit routine run.
  if (!RunStartup()) return 1;
  TitleScreen();
  Finish();  // ends the process
}
