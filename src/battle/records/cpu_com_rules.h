// Hands the CPU opponent the battle rule's answers: the CPU level of the
// mode. The difficulty ramp stays unanswered (none: -1) until the per-side
// battle record carries the word it is read from.
#pragma once

void BtlComRules_InstallServices();
