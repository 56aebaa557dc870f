/*
 * Defines the battle flow globals that other code reads and writes directly, and puts them all
 * back to their start values in one call.
 */
#include "chara/state/battle_flow_state.h"

BtlModeInfo g_BtlModeInfo;
int32_t g_PlayConnectionKind = 0;
BtlRoundFlowRecord g_BtlRoundFlow;
int32_t g_BtlPadFeedFlag = 0;
const uint8_t* g_BtlSuspendRecord = nullptr;
BtlInputDisplay g_BtlInputDisplay[kBtlSideCount];
BtlComboCorrection g_BtlComboCorrection[kBtlSideCount];
int32_t g_BtlSideOrderTable[kBtlSideOrderSlots] = {};

void BtlFlowState_Reset() {
    g_BtlModeInfo = BtlModeInfo{};
    g_PlayConnectionKind = 0;
    g_BtlRoundFlow = BtlRoundFlowRecord{};
    g_BtlPadFeedFlag = 0;
    // Only the pointer is dropped; the bytes it pointed to are not touched.
    g_BtlSuspendRecord = nullptr;
    for (BtlInputDisplay& display : g_BtlInputDisplay) display = BtlInputDisplay{};
    for (BtlComboCorrection& correction : g_BtlComboCorrection) correction = BtlComboCorrection{};
    for (int32_t& value : g_BtlSideOrderTable) value = 0;
}
