// The selection slot as bytes: its seven words in order, little-endian, 28
// bytes, for the records that carry a side's selection to disk or to the
// other machine.
#pragma once
#include <cstddef>

#include "charaselect/select_records.h"

class ByteReader;
class ByteWriter;

constexpr size_t kSelectSlotBytes = 28;

void BtlSelectSlot_Write(ByteWriter& out, const BtlSelectSlot& slot);
// Reads one slot. A short buffer or a word no selection holds (control other
// than player or CPU, a character below -1, a colour outside the palette's
// colour numbers, a second selection byte above 15, a side other than 0 and
// 1, a music flag other than 0 and 1, a music number below -2) fails the
// reader and leaves `slot` as it was.
bool BtlSelectSlot_Read(ByteReader& in, BtlSelectSlot& slot);
