// Wires the effect objects, grab events and child objects into the running
// battle: the character engine's entries for freeing and moving objects, the
// finish kind of a knock-out, the throw damage and the no-damage switch.
#pragma once

void BtlImpact_InstallServices();
