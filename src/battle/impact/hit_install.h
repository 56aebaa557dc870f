// Puts hit resolution into the running battle: hands the combo view and count
// to the move tables and the fighters' SP gauge to the character engine, and
// starts the combo trackers and the front order afresh. The frame's hit work
// itself is called directly (battle/impact/collision_phase.h).
#pragma once

void BtlHits_InstallServices();
