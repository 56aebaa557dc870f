/*
 * Holds the records through which the online menus pass choices to one another, each a single
 * instance built on its first use. A NetSelectRequest works as a one-place mailbox: menus call
 * Request, the loader sees changed and calls Take, and a newer request replaces one still waiting.
 */
#include "online/dialogs/menu_results.h"

void CPlayerMatchCreateMenuDrawData::ClearTexts() {
    text1.clear();
    text2.clear();
}

void CPlayerMatchSearchMenuResult::Start() {
    condition.fill(0);
    kind = 1;
}

void CPlayerMatchSearchMenuResult::Clear() {
    condition.fill(0);
    kind = 0;
}

// Words 2 and 3 keep their values.
void CRankMatchCharaSelectResult::Clear() { words[0] = words[1] = 0; }

// Drops a waiting request too: after Request(5), Set(2) leaves both values at 2 and the flag
// clear.
void NetSelectRequest::Set(int32_t value) {
    current = requested = value;
    changed = 0;
}

// With nothing waiting this returns the current value again.
int32_t NetSelectRequest::Take() {
    current = requested;
    changed = 0;
    return requested;
}

void NetSelectRequest::Request(int32_t value) {
    // With 3 current, Request(5) sets the flag; Request(3) then returns here and 5 still waits.
    if (value == current) return;
    requested = value;
    // Written last: the loader reads requested once it sees the flag.
    changed = 1;
}

CPlayerMatchCreateMenuDrawData& CPlayerMatchCreateMenuDrawData_Get() {
    static CPlayerMatchCreateMenuDrawData record;
    return record;
}

CPlayerMatchRootMenuResult& CPlayerMatchRootMenuResult_Get() {
    static CPlayerMatchRootMenuResult record;
    return record;
}

CPlayerMatchRootMenuConfig& CPlayerMatchRootMenuConfig_Get() {
    static CPlayerMatchRootMenuConfig record;
    return record;
}

CPlayerMatchSearchMenuResult& CPlayerMatchSearchMenuResult_Get() {
    static CPlayerMatchSearchMenuResult record;
    return record;
}

CRankMatchCharaSelectResult& CRankMatchCharaSelectResult_Get() {
    static CRankMatchCharaSelectResult record;
    return record;
}

CRankMatchCharaSelectDrawData& CRankMatchCharaSelectDrawData_Get() {
    static CRankMatchCharaSelectDrawData record;
    return record;
}

CRankMatchSearchModeResult& CRankMatchSearchModeResult_Get() {
    static CRankMatchSearchModeResult record;
    return record;
}

NetSelectRequest& NetSelectRequest_StageBackground() {
    static NetSelectRequest request(1);
    return request;
}

NetSelectRequest& NetSelectRequest_Illustration() {
    static NetSelectRequest request(-1);
    return request;
}
