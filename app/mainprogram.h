#pragma once

// Brings the program up in its fixed order, runs the title screen and leaves
// through the exit routine. Returns the process exit status.
int MainProgram();
