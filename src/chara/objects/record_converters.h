// Small converters of battle records into their big-endian snapshot form,
// for the modules that build their blocks from them: a pair of words, a
// record of ten words, and the group of a word and two ten-word records (a
// fighter's command information). Each writer answers the bytes it wrote
// and each reader the bytes it read, the same count both ways, or 0 when
// the buffer is too short (a reader then changes nothing).
#pragma once
#include <cstddef>
#include <cstdint>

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
