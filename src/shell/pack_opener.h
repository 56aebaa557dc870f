// Opens the pack index at start-up: every index file under "d" must open.
#pragma once

bool Shell_OpenPackIndex();
// Drops the pack registry at shutdown.
void Shell_ClosePackIndex();
