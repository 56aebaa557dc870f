// The move-table family of the battle VM: the table "BMvTbl" with the
// natives through which move scripts drive the current object, its value
// classes and "CBtlInfo"; the constants (bare names, and "BMvConst"); the
// table "BMvIf". The core family "BMvCore" registers in its own place after
// the effect family.
#pragma once

class CSquirrel;

// Registers the family on the battle VM.
void MoveTableFamily_Register(CSquirrel& host);

// Installs the registrations of the families this folder builds (bound
// status, move table, effect, core, sound, compatibility, command checks,
// debug timer, pattern animation) in the battle VM's family order; the next
// BtlScriptVm_Register uses them.
void MoveTableFamily_Install();
