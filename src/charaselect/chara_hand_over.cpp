/*
 * Fills and clears one shared record; presetting a fighter of 0 or more leaves the pending flag as
 * it was.
 */
#include "charaselect/chara_hand_over.h"

void NetCharaHandOver::Clear() { *this = NetCharaHandOver(); }

void NetCharaHandOver::PresetLastChosen(int32_t lastChara) {
    if (lastChara < 0) {
        pending = false;
        return;
    }
    charaIds[0] = lastChara;
    charaIds[1] = -1;
    flags[0] = flags[1] = true;
}

NetCharaHandOver& NetCharaHandOver_Get() {
    static NetCharaHandOver record;
    return record;
}
