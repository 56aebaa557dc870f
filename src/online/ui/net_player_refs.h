// The records the online screens name a player by: an account id with the
// colour flags it is drawn in, a player with its platform mark, and a
// player's name. The lists, the dialogs' records and the room views all
// hand these around, so there is one definition of each.
//
// Every record is a plain value: copying copies every field. Clear brings a
// record back to its start values. Texts sit in fixed 256-byte fields; a
// text that comes from outside (a store name, another player's record) need
// not be terminated, so every setter copies at most 255 bytes and
// terminates.
#pragma once
#include <cstdint>

constexpr int32_t kNetRecordText = 256;

enum NetPlayerTextKind : int32_t {
    kNetPlayerTextNormal = 0,
    kNetPlayerTextLarge = 1,
};

// Copies at most 255 bytes of source (null: empty) and terminates.
void NetRecord_SetText(char (&field)[kNetRecordText], const char* source);

// A player's account id with the colour flags it is drawn in.
struct NetPlayerIdRef {
    uint8_t present = 0;
    uint64_t accountId = 0;
    uint8_t red = 0;
    uint8_t yellow = 0;  // wins over red
    uint8_t dim = 0;     // every colour component halved
    int32_t kind = kNetPlayerTextNormal;

    void Set(uint64_t id, uint8_t redFlag, uint8_t yellowFlag, uint8_t dimFlag);
    void Clear() { *this = NetPlayerIdRef(); }
    // The account ids alone decide; colours and kind do not matter.
    bool SameId(const NetPlayerIdRef& other) const { return accountId == other.accountId; }
};

// A player as the lists show one: the platform mark's kind and type and the
// id. Clear keeps `value`, which its owner sets apart.
struct NetPlayerRef {
    uint8_t present = 0;
    int32_t platformKind = -1;
    int32_t platformType = -1;
    NetPlayerIdRef idRef;
    int32_t value = 0;

    // Takes the id ref's account id and colours; both refs become present.
    void Set(const NetPlayerIdRef& id, int32_t kind, int32_t type);
    void SetWithValue(const NetPlayerIdRef& id, int32_t kind, int32_t type, int32_t withValue);
    void Clear();
};

// A player's id and display name.
struct NetPlayerNameRef {
    NetPlayerIdRef idRef;
    char name[kNetRecordText] = {};

    void Set(const NetPlayerIdRef& id, const char* text);
    void Clear() { *this = NetPlayerNameRef(); }
};
