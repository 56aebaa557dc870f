/*
 * Keeps a trail of past pictures of a fighter. Setup stores how the trail runs, Capture ages the
 * images and adds new ones, and ImageAlpha turns an image's remaining life into its strength. Each
 * image carries its own copy of life, mode and colour, but the fade type and step length are read
 * from the record, so a mode-1 trail that is set up again changes how its older images fade.
 * Images that have run out stay in the list, undrawn, until they are pushed out or cleared.
 */
#include "chara/effects/after_images.h"

#include <algorithm>

#include "chara/objects/battle_object.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

constexpr int16_t kModeInStep = 1;

void ClearImages(AfterImageState& record) {
    record.counter = 0;
    record.images.clear();
}

AfterImageImage ImageOf(const AfterImageState& record, const PLAYER_DATA& owner) {
    AfterImageImage image;
    image.x = EffVisibleX(owner);
    image.y = EffVisibleY(owner);
    image.facing = owner.muki;
    image.drawState = owner.drawType;
    image.life = record.life;
    // Mode 1 starts one above life, and ImageAlpha hides an image whose remaining exceeds its
    // life. With life 10 it starts at 11, stays hidden, and first shows at 10 after the next
    // Capture.
    image.remaining = int16_t(record.life + (record.mode == kModeInStep ? 1 : 0));
    image.mode = record.mode;
    image.blend = uint8_t(record.blend != 0);
    image.palette = uint8_t(owner.paletteSlot);
    image.colour = record.colour;
    image.anim[0] = int16_t(owner.anim.action);
    image.anim[1] = int16_t(owner.anim.links[0]);
    image.anim[2] = int16_t(owner.anim.frame);
    image.anim[3] = int16_t(owner.anim.links[1]);
    return image;
}

// Order and widths must match ReadImage and add up to kAfterImageSnapshotImage, which the reader
// uses to check the size in advance.
void WriteImage(ByteWriter& out, const AfterImageImage& image) {
    out.BeI32(image.x);
    out.BeI32(image.y);
    out.U8(image.facing);
    out.BeI16(image.remaining);
    out.BeI16(image.mode);
    out.BeI16(image.life);
    out.U8(image.blend);
    out.U8(image.palette);
    out.BeU32(image.colour);
    for (int16_t word : image.anim) out.BeI16(word);
}

AfterImageImage ReadImage(ByteReader& in) {
    AfterImageImage image;
    image.x = in.BeI32();
    image.y = in.BeI32();
    image.facing = in.U8();
    image.remaining = in.BeI16();
    image.mode = in.BeI16();
    image.life = in.BeI16();
    image.blend = in.U8();
    image.palette = in.U8();
    image.colour = in.BeU32();
    for (int16_t& word : image.anim) word = in.BeI16();
    return image;
}

}  // namespace

void Afterimage_Setup(AfterImageState& record, const AfterImageSettings& settings) {
    if (!(record.mode == kModeInStep && settings.mode == kModeInStep)) ClearImages(record);
    record.life = int16_t(settings.life);
    record.interval = int16_t(settings.interval);
    // Cut to a byte, the width the snapshot keeps, so a restored record fades the same way.
    record.blend = uint16_t(settings.blend & 0xFF);
    record.mode = int16_t(settings.mode);
    record.colour = settings.colour;
    record.counter = 0;
}

void Afterimage_Capture(AfterImageState& record) {
    // Ageing comes before the capture, so an image taken in this call keeps its full count.
    for (AfterImageImage& image : record.images)
        if (image.remaining > 0) --image.remaining;
    const int32_t interval = record.interval;
    // Outside mode 1 each call with a positive interval is due. In mode 1 an interval of 4 takes
    // images at counter 2, 6, 10 and so on. Testing the interval first also keeps the remainder
    // from dividing by zero.
    const bool due = interval > 0 && (record.mode != kModeInStep || (interval - record.counter - 2) % interval == 0);
    if (due && record.owner) {
        const size_t keep = size_t(kAfterImageCapacity - 1);
        // Trims from the front to 59, so the push below brings the list to 60 at most.
        if (record.images.size() > keep) record.images.erase(record.images.begin(), record.images.end() - keep);
        record.images.push_back(ImageOf(record, *record.owner));
    }
    // Advances whether or not an image was taken, since the mode-1 rhythm is derived from it.
    ++record.counter;
}

void Afterimage_Reset(AfterImageState& record) {
    // The interval of 0 is what stops Capture from taking images; life, blend and owner keep their
    // values.
    ClearImages(record);
    record.mode = -1;
    record.interval = 0;
    record.colour = 0xFFFFFFFFu;
}

int32_t Afterimage_ImageAlpha(const AfterImageState& record, const AfterImageImage& image) {
    // Past this test life is at least 1, so the division below is sound.
    if (image.mode < 0 || image.remaining <= 0 || image.life < image.remaining) return -1;
    const int32_t alpha = int32_t(image.colour >> 24);
    if (record.blend != 0) return alpha * image.remaining / image.life;
    // Without the fade an image starts at half the colour's alpha, keeps it
    // for an interval, then drops a step; there are as many steps as
    // intervals fit in its life.
    const int32_t interval = std::max<int32_t>(record.interval, 1);
    // With life 50, interval 20 and alpha 240 there are 2 steps: 120 for ages 0 to 19, 60 for 20
    // to 39, then -1 although 10 frames of life remain.
    const int32_t steps = std::max(image.life / interval, 1);
    const int32_t step = (image.life - image.remaining) / interval;
    if (step >= steps) return -1;
    return alpha * (steps - step) / (2 * steps);
}

size_t Afterimage_SnapshotWrite(const AfterImageState& record, uint8_t* out, size_t room) {
    ByteWriter writer(out, room);
    writer.BeI32(record.counter);
    writer.BeI16(record.mode);
    writer.U8(uint8_t(record.blend));
    writer.BeU32(record.colour);
    writer.BeI16(record.life);
    writer.BeI16(record.interval);
    writer.BeI32(0);
    writer.BeU32(uint32_t(record.images.size()));
    for (const AfterImageImage& image : record.images) WriteImage(writer, image);
    return writer.Failed() ? 0 : writer.Position();
}

size_t Afterimage_SnapshotRead(AfterImageState& record, const uint8_t* in, size_t size) {
    ByteReader reader(in, size);
    // Everything is read into a local record and moved over at the end, so a failed read leaves
    // the live one as it was.
    AfterImageState read;
    read.counter = reader.BeI32();
    read.mode = reader.BeI16();
    read.blend = reader.U8();
    read.colour = reader.BeU32();
    read.life = reader.BeI16();
    read.interval = reader.BeI16();
    reader.BeI32();
    const uint32_t count = reader.BeU32();
    // The count is limited before it is multiplied, so a huge stored count cannot overflow the
    // size check or reach the reserve.
    if (reader.Failed() || count > uint32_t(kAfterImageCapacity) || reader.Remaining() < count * kAfterImageSnapshotImage)
        return 0;
    read.images.reserve(kAfterImageCapacity);
    for (uint32_t i = 0; i < count; ++i) read.images.push_back(ReadImage(reader));
    if (reader.Failed()) return 0;
    // The owner is not part of the snapshot and has to be carried over from the live record.
    read.owner = record.owner;
    // The draw-state byte is not kept: the owner's present one stands in.
    for (AfterImageImage& image : read.images) image.drawState = read.owner ? read.owner->drawType : 0;
    record = std::move(read);
    return reader.Position();
}
