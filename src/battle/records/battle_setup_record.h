// The battle set-up record that character select and the VS screen fill
// for the round flow: whether a versus session is being counted, the
// select screen's flag bytes, and the versus-draw byte the round flow sets
// when a versus match ends in a draw game.
#pragma once
#include <cstdint>

constexpr int32_t kBtlSetupFlagBytes = 12;
constexpr uint8_t kBtlSetupVersusDraw = 255;

struct BtlSetupRecord {
    int32_t versusSession = 0;
    uint8_t flagBytes[kBtlSetupFlagBytes] = {};
    uint8_t extraFlag = 0;
    uint8_t versusDraw = 0;
};

// Every field 0; returns the record.
BtlSetupRecord& BtlSetup_Construct();
BtlSetupRecord& BtlSetup_Get();
// One of the twelve flag bytes is set.
bool BtlSetup_AnyFlagByte();
// One of the twelve flag bytes, or the extra one, is set.
bool BtlSetup_AnyFlag();
