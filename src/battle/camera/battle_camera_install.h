// Puts the battle camera into the battle: it is built, steps in the update
// passes from the fighters' positions, answers the fighters' view range and
// the camera queries, and takes the scripts' camera requests.
#pragma once

void BtlCamera_InstallServices();
