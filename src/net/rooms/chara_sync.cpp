/*
 * Packs and unpacks the character select choices as bytes, either one choice as an entry or all
 * three as a fixed-size record. Both readers check the input before they write to the sync.
 */
#include "net/rooms/chara_sync.h"

#include "files/byte_reader.h"

NetCharaSync& NetCharaSync::Reset() {
    *this = NetCharaSync();
    side[1].value1 = 1;
    return *this;
}

std::vector<uint8_t> NetCharaSync_SideEntry(uint8_t side, uint8_t value1, uint8_t value2, bool decided) {
    return {kNetCharaEntrySide, side, value1, value2, uint8_t(decided ? 1 : 0)};
}

std::vector<uint8_t> NetCharaSync_SharedEntry(uint8_t value1, uint8_t value2, bool decided) {
    return {kNetCharaEntryShared, value1, value2, uint8_t(decided ? 1 : 0)};
}

bool NetCharaSync_ReadEntry(const uint8_t* data, size_t size, NetCharaSync* sync, bool* decided) {
    ByteReader r(data, size);
    const uint8_t kind = r.U8();
    uint8_t side = 0;
    if (kind == kNetCharaEntrySide) side = r.U8();
    NetCharaChoice choice;
    choice.value1 = r.U8();
    choice.value2 = r.U8();
    choice.decided = r.U8();
    // Tested after all the reads and before the store, so a short, overlong or unknown entry
    // changes neither the sync nor the flag. For a shared entry side is still 0 and passes.
    if (r.Failed() || r.Remaining() != 0 || kind > kNetCharaEntryShared || side > 1) return false;
    (kind == kNetCharaEntrySide ? sync->side[side] : sync->shared) = choice;
    *decided = choice.decided != 0;
    return true;
}

std::vector<uint8_t> NetCharaSync_WriteAll(const NetCharaSync& sync) {
    const NetCharaChoice(&side)[2] = sync.side;
    return {side[0].decided, side[0].value1,       side[0].value2,       side[1].decided, side[1].value1,
            side[1].value2,  sync.shared.decided, sync.shared.value2, sync.shared.value1};
}

bool NetCharaSync_ReadAll(const uint8_t* data, size_t size, NetCharaSync* sync) {
    if (size != kNetCharaSyncBytes) return false;
    for (int32_t i = 0; i < 2; ++i) sync->side[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2]};
    // Value 2 travels first here: a decided choice with value 1 of 5 and value 2 of 9 is sent as
    // 1, 9, 5, so byte 8 goes to value 1.
    sync->shared = {data[6], data[8], data[7]};
    return true;
}
