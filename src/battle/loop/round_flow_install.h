// Gives the round's facts to the move tables and loads the announcements'
// shared pattern files. Battle start-up calls it once.
#pragma once

void BtlRoundFlow_InstallServices();
// Shutdown, while the graphics device still exists: the announcements'
// pattern files and animations go.
void BtlRoundFlow_ReleaseResources();
