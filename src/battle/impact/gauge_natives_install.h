// Puts the battle's own records behind the gauge natives' table
// (chara/natives/gauge_natives.h): a fighter's special gauge and its liberation
// go to the fighter's SP gauge record, script damage to the damage formula. The
// entries whose records the battle does not hold yet stay empty and give their
// documented answers.
#pragma once

void BtlGaugeNatives_InstallServices();
