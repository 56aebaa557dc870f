// Opens the pack index at start-up: every index file under "d" must open.
#pragma once
#include <string>

// False with a one-line message for the player in problem: what is missing or
// broken, where it was looked for, and the option that chooses the game folder.
bool Shell_OpenPackIndex(std::string* problem);
// Drops the pack registry at shutdown.
void Shell_ClosePackIndex();
