// Start-up step: records the joysticks present (at most four) in the tables
// of framework/controls.h. Runs once, before the control defaults.
#pragma once

void FindJoysticks();
