// A message the player must see before the game stops: a message box when a
// display exists, otherwise a line on stderr.
#pragma once

void Os_ShowMessage(const char* caption, const char* text);
// Headless runs never open message boxes.
void Os_SetMessageBoxesEnabled(bool enabled);
