#include "online/dialogs/search_result_relay.h"

CPlayerMatchSearchResultSwitch g_PlayerMatchSearchResultSwitch;

bool NetSwitchQueue::Pop(int32_t* kind, int32_t* value) {
    if (messages_.empty()) return false;
    const Message first = messages_.front();
    messages_.pop_front();
    if (kind) *kind = first.kind;
    if (value) *value = first.value;
    return true;
}

void CPlayerMatchSearchResultSwitch::ClearAll() {
    resultOut_.Clear();
    menuOut_.Clear();
    resultIn_.Clear();
    menuIn_.Clear();
}

void CPlayerMatchSearchResultSwitch::Open() {
    Close();
    phase_ = kNetRelayOpen;
}

void CPlayerMatchSearchResultSwitch::Close() {
    phase_ = kNetRelayOff;
    ClearAll();
}

void CPlayerMatchSearchResultSwitch::PushResultIn(int32_t kind, int32_t value) {
    resultIn_.Push(kind, value);
    if (kind == 1) SetBusy();
}

void CPlayerMatchSearchResultSwitch::PushMenuIn(int32_t kind) {
    menuIn_.Push(kind, 0);
    if (kind == 3) SetOpen();
}

void CPlayerMatchSearchResultSwitch::RelayMenuToResult() {
    if (phase_ != kNetRelayOpen && phase_ != kNetRelayBusy) return;
    int32_t kind = 0, value = 0;
    while (menuOut_.Pop(&kind, &value)) {
        if (phase_ == kNetRelayOpen) {
            if (kind == 0 || kind == 1) {
                PushResultIn(kind, value);
            } else if (kind == 3 || kind == 4) {
                resultIn_.Push(kind, 0);
            }
        } else if (kind == 2) {
            resultIn_.Push(kind, 0);
        }
    }
}

void CPlayerMatchSearchResultSwitch::RelayResultToMenu() {
    if (phase_ != kNetRelayOpen && phase_ != kNetRelayBusy) return;
    int32_t kind = 0, value = 0;
    while (resultOut_.Pop(&kind, &value)) {
        if (phase_ == kNetRelayOpen) {
            if (kind == 0 || kind == 1) PushMenuIn(kind);
        } else if (kind == 2 || kind == 3) {
            PushMenuIn(kind);
        }
    }
}
