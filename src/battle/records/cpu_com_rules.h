// Hands the CPU opponent the battle rule's answers: the CPU level of the
// mode and the difficulty ramp of a single-play run.
#pragma once
#include <cstdint>

// The ramp of a single-play run: the place of the current fight in the main
// side's stage table (0 for the first), so the CPU starts the course easy and
// tightens fight by fight; from the eleventh fight on the tables treat it as
// the last step.
int32_t BtlComRules_RampIndex();

void BtlComRules_InstallServices();
