// The debug menu's sample team battle (the first row of its second page):
// player 1 fields a team of Kesra with Ombrel waiting off the field against
// a CPU Ombrel, set up without character select and started through the VS
// screen. Down, down and heavy hands the field to the waiting partner.
#pragma once

// Puts the row on the menu's second page (start-up, once the menu's table
// is there).
void TeamBattleSample_AddDebugItem();
// The row's command: loads the three fighters and goes to the VS screen; a
// load that fails leaves the menu up and logs why.
void TeamBattleSample_Start();
