// The stop signals: SIGTERM (a log-out, a service stop), SIGINT (Ctrl+C in a
// terminal) and SIGHUP (the terminal closed) ask the program to end as a
// window close does. The handler only notes the signal; the input layer
// hands it on as a close request, so the exit routine saves on the main
// loop. More stop signals soon after the first (a closing terminal sends
// two, a log-out SIGTERM then SIGHUP) change nothing; one that comes a few
// seconds after the first, when the exit should long be done, ends the
// program at once, as it would have without the handler.
#pragma once

// Installs the handler for each stop signal that is not ignored: one a
// launcher set to be ignored (nohup, a shell's background job) stays
// ignored. SDL installs none of its own (the SDL set-up says so before SDL
// starts).
void PlatCatchStopSignals();
// True from the first stop signal on: no one may be there to press a key.
bool PlatStopSignalled();
