// The player's score-service account: the user name and password that the
// score file stores and the online tab's log-in form edits. Never logged or
// shown (the password field draws one "*" per character).
#pragma once
#include <string>

extern std::string RegName, RegPass;
