// Hands the CPU opponent the battle rule's answers: the CPU level of the
// mode and the difficulty ramp of a single-play run.
#pragma once
#include <cstdint>

// The ramp index the CPU of a single-play battle takes: none (-1) in a
// normal battle that follows a course, otherwise the eighth word of the
// main side's battle record, its first member-enabled word.
int32_t BtlComRules_RampIndex();

void BtlComRules_InstallServices();
