// Hands the battle objects and the move steps what this folder builds that
// they call through their service tables: the release of a fighter's
// scripts and the cancel check; and installs the move-table and core
// families of the battle VM. The battle calls it once
// before its first frame.
#pragma once

void CharaMoves_InstallServices();
