// Hands the character loop and the battle objects the steps of this folder
// that they call through their service tables: the per-object frame steps,
// the move changes and script callbacks, the move request of the stuck
// handler and the release of a fighter's scripts; and installs the
// move-table and core families of the battle VM. The battle calls it once
// before its first frame.
#pragma once

void CharaMoves_InstallServices();
