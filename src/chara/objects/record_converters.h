// Small converters of battle records into their big-endian snapshot form,
// for the modules that build their blocks from them: a pair of words, a
// record of ten words, and the group of a word and two ten-word records (a
// fighter's command information). Each writer answers the bytes it wrote
// and each reader the bytes it read, the same count both ways, or 0 when
// the buffer is too short (a reader then changes nothing).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chara/objects/script_records.h"

struct PairValue;

constexpr size_t kWordPairBytes = 8;
constexpr size_t kTenWordBytes = 40;
constexpr size_t kTenWordPairGroupBytes = 4 + 2 * kTenWordBytes;

using BtlTenWords = int32_t[10];

size_t BtlWordPair_Write(const PairValue& pair, uint8_t* out, size_t room);
size_t BtlWordPair_Read(PairValue& pair, const uint8_t* in, size_t size);
size_t BtlTenWords_Write(const BtlTenWords& words, uint8_t* out, size_t room);
size_t BtlTenWords_Read(BtlTenWords& words, const uint8_t* in, size_t size);
// The word first (the frame word), then the two ten-word records.
size_t BtlTenWordPairGroup_Write(const CBtlCmdInfo& group, uint8_t* out, size_t room);
size_t BtlTenWordPairGroup_Read(CBtlCmdInfo& group, const uint8_t* in, size_t size);

// A fighter's 32-byte record: four words, then eight 16-bit values.
struct BtlRecord32 {
    int32_t words[4] = {};
    int16_t values[8] = {};
};
// Their list form: two words, then the elements (with their count).
struct BtlRecord32List {
    int32_t first = 0;
    int32_t second = 0;
    std::vector<BtlRecord32> elements;
};
// An entry of the script host's lists: two words, then two 16-bit values.
struct BtlRecord12 {
    int32_t words[2] = {};
    int16_t values[2] = {};
};
// A named list's body: a word, the element count, a second word, then the
// elements (the name is written before it with BtlSnap_WriteString).
struct BtlRecord12List {
    int32_t first = 0;
    int32_t second = 0;
    std::vector<BtlRecord12> elements;
};

constexpr size_t kRecord32Bytes = 32;
constexpr size_t kRecord12Bytes = 12;
constexpr size_t kRecordListHeadBytes = 12;

size_t BtlRecord32_Write(const BtlRecord32& record, uint8_t* out, size_t room);
size_t BtlRecord32_Read(BtlRecord32& record, const uint8_t* in, size_t size);
// 12 + 32 n bytes; the reader sizes the list to the stored count first, and
// refuses a count the bytes left cannot hold (the list unchanged).
size_t BtlRecord32List_Write(const BtlRecord32List& list, uint8_t* out, size_t room);
size_t BtlRecord32List_Read(BtlRecord32List& list, const uint8_t* in, size_t size);
size_t BtlRecord12_Write(const BtlRecord12& record, uint8_t* out, size_t room);
size_t BtlRecord12_Read(BtlRecord12& record, const uint8_t* in, size_t size);
// 12 + 12 n bytes, as the 32-byte list.
size_t BtlRecord12List_Write(const BtlRecord12List& list, uint8_t* out, size_t room);
size_t BtlRecord12List_Read(BtlRecord12List& list, const uint8_t* in, size_t size);

// The direction lookup the script bindings hang on an object with a table of
// six entries: numpad direction 1 takes entry 1, 2 entry 2, 4 entry 3, 8
// entry 4, 6 entry 5, and any other direction entry 0.
int32_t BtlDirLookup(const int32_t (&table)[6], int32_t kind);
