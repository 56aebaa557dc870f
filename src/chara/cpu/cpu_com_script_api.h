// The CPU scripts' natives: the root table "BCom" with the move and skill
// requests, the reversal id, the status class "UpdateSt", and the constants
// the CPU scripts use (move flags, skill types, buttons, state bits). The
// natives act on the reader whose script runs; outside a CPU script they
// answer 0, "" or the default status and change nothing.
#pragma once

class CSquirrel;

// Registers "BCom" and its constants on the battle VM (its family slot).
void BtlCom_RegisterScriptApi(CSquirrel& host);
