// Hands the round flow's steps to the battle frame (the round-flow step, the
// intro gate, the round update, the round fade and the exit step), gives the
// round flow its sounds and the players' skip presses, and loads the
// announcements' shared pattern files. Battle start-up calls it once.
#pragma once

void BtlRoundFlow_InstallServices();
// Shutdown, while the graphics device still exists: the announcements'
// pattern files and animations go.
void BtlRoundFlow_ReleaseResources();
