/*
 * Fills and resets the records that carry a player's id, colours, platform mark and name.
 */
#include "online/ui/net_player_refs.h"

#include <cstring>

void NetRecord_SetText(char (&field)[kNetRecordText], const char* source) {
    // strnlen stops at 255, so an unterminated source is not read beyond that and the terminator
    // lands at index 255 at most.
    const size_t length = source ? strnlen(source, kNetRecordText - 1) : 0;
    if (length) std::memcpy(field, source, length);
    field[length] = '\0';
}

void NetPlayerIdRef::Set(uint64_t id, uint8_t redFlag, uint8_t yellowFlag, uint8_t dimFlag) {
    accountId = id;
    red = redFlag;
    yellow = yellowFlag;
    dim = dimFlag;
    kind = kNetPlayerTextNormal;
    present = 1;
}

void NetPlayerRef::Set(const NetPlayerIdRef& id, int32_t kind, int32_t type) {
    platformKind = kind;
    platformType = type;
    idRef.Set(id.accountId, id.red, id.yellow, id.dim);
    present = 1;
}

void NetPlayerRef::SetWithValue(const NetPlayerIdRef& id, int32_t kind, int32_t type, int32_t withValue) {
    value = withValue;
    Set(id, kind, type);
}

void NetPlayerRef::Clear() {
    const int32_t kept = value;
    *this = NetPlayerRef();
    value = kept;
}

void NetPlayerNameRef::Set(const NetPlayerIdRef& id, const char* text) {
    NetRecord_SetText(name, text);
    // The whole copy keeps the text kind of id, and may bring a present of 0, which the next line
    // overrides.
    idRef = id;
    idRef.present = 1;
}
