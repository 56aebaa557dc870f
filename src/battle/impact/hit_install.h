// Puts hit resolution into the running battle: fills the collision steps of the
// battle frame (stale hit records, the push-apart, the attack catch, multi- and
// single-target detection, the combo trackers) and hands the impact, clash and
// hit interrupt steps to the table the impact code fills
// (chara/hits/hit_services.h).
#pragma once

void BtlHits_InstallServices();
