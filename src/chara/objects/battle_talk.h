// The talk balloon record a fighter holds: a short line of text a battle
// script shows beside a character (a taunt, a win line). The script natives
// fill it, the character update counts it down, the battle frame draws it
// (battle/balloon/talk_balloon.h), and it travels inside its fighter's
// snapshot block, so a rollback or a training state load brings it back.
#pragma once
#include <cstddef>
#include <cstdint>

class CHARA_DATA;

// Bits of BtlTalk::flags.
enum BtlTalkFlag : int32_t {
    kBtlTalkBoxed = 1,       // a translucent box behind the text, no outline
    kBtlTalkAlwaysDrawn = 2, // drawn also in a draw pass without its draw flag
};

constexpr size_t kBtlTalkTextBytes = 128;  // with the terminator
constexpr size_t kBtlTalkSnapshotBytes = 9 * 4 + kBtlTalkTextBytes;

struct BtlTalk {
    int32_t elapsed = 0;            // frames since the record was last cleared
    CHARA_DATA* anchor = nullptr;   // the object the balloon follows; none: screen coordinates
    int32_t reserved = 0;
    int32_t x = 0, y = 0;           // screen position, or the offset from the anchor
    int32_t duration = 0;
    int32_t remaining = 0;          // drawn while non-zero
    int32_t delay = 0;              // frames before remaining starts to count
    int32_t flags = 0;
    int32_t fontSize = 0;           // pixels; 0 or less draws at 18
    char text[kBtlTalkTextBytes] = {};
};

void BtlTalk_ClearState(BtlTalk& talk);
// One character update: the delay counts down first, then the remaining
// frames; elapsed always grows.
void BtlTalk_Step(BtlTalk& talk);
// Copies a text of the code page `kind`, cut to the 127 bytes that fit on a
// character boundary, so a two-byte character is never split.
void BtlTalk_SetText(BtlTalk& talk, const char* text, int32_t kind);

// The snapshot form (kBtlTalkSnapshotBytes, big-endian): elapsed, the
// anchor's pool handle (0 none), reserved, x, y, duration, remaining, delay,
// flags, then the 128 text bytes; the font size is not kept. Both answer
// the bytes used, 0 when the buffer is short (a reader also refuses an
// anchor outside the pools and changes nothing then).
size_t BtlTalk_Serialize(const BtlTalk& talk, uint8_t* out, size_t room);
size_t BtlTalk_Deserialize(BtlTalk& talk, const uint8_t* in, size_t size);
