/*
 * Keeps one set-up record for the whole program; BtlSetup_Construct clears it in place, so
 * references handed out earlier stay valid and see the zeros.
 */
#include "battle/records/battle_setup_record.h"

#include <algorithm>
#include <iterator>

namespace {
BtlSetupRecord g_setup;
}

BtlSetupRecord& BtlSetup_Construct() {
    g_setup = BtlSetupRecord{};
    return g_setup;
}

BtlSetupRecord& BtlSetup_Get() { return g_setup; }

bool BtlSetup_AnyFlagByte() {
    return std::any_of(std::begin(g_setup.flagBytes), std::end(g_setup.flagBytes), [](uint8_t b) { return b != 0; });
}

bool BtlSetup_AnyFlag() { return BtlSetup_AnyFlagByte() || g_setup.extraFlag != 0; }
