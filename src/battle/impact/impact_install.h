// Wires the effect objects, frame events, frame commands, child objects and
// the attack impact and clash into the running battle: the character
// engine's entries for freeing and moving objects, the impact steps of hit
// resolution, and the effect passes of the battle frame.
#pragma once

void BtlImpact_InstallServices();
