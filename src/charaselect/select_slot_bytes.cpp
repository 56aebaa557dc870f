/*
 * Stores a selection slot as seven little-endian 32-bit words and reads it back with range checks.
 * Writer and reader must keep the same field order, since nothing in the bytes names a field.
 */
#include "charaselect/select_slot_bytes.h"

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "sprite/chara_palette.h"

namespace {
constexpr int32_t kSlotOptionMax = 15;
constexpr int32_t kSlotMusicLowest = -2;  // the selector's "mute"; -1 is its "random"

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

bool SlotIsSound(const BtlSelectSlot& slot) {
    // The character has only a lower bound here, so a reader of the slot must still check that it
    // exists. The music number may be -2 or more; -3 is refused.
    return InRange(slot.control, 0, 1) && InRange(slot.color, 0, kCharaColours - 1) && slot.chara >= kCharaNone &&
           InRange(slot.option, 0, kSlotOptionMax) && InRange(slot.side, 0, kCharaSelSides - 1) &&
           InRange(slot.musicSet, 0, 1) && slot.musicNo >= kSlotMusicLowest;
}
}  // namespace

void BtlSelectSlot_Write(ByteWriter& out, const BtlSelectSlot& slot) {
    out.LeI32(slot.control);
    out.LeI32(slot.color);
    out.LeI32(slot.chara);
    out.LeI32(slot.option);
    out.LeI32(slot.side);
    out.LeI32(slot.musicSet);
    out.LeI32(slot.musicNo);
}

bool BtlSelectSlot_Read(ByteReader& in, BtlSelectSlot& slot) {
    BtlSelectSlot read;
    read.control = in.LeI32();
    read.color = in.LeI32();
    read.chara = in.LeI32();
    read.option = in.LeI32();
    read.side = in.LeI32();
    read.musicSet = in.LeI32();
    read.musicNo = in.LeI32();
    // A short read is caught before the values are judged. The caller's slot is assigned only
    // after both checks, so a failure leaves it unchanged.
    if (in.Failed()) return false;
    if (!SlotIsSound(read)) return in.Fail();
    slot = read;
    return true;
}
