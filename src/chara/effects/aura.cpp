/*
 * Drives a pulsing glow from one frame counter. Aura_Start resets the record and splits the packed
 * colours into floats; each Aura_Update then derives phase, scale and a packed colour from count
 * and advances it. Mode -1 is the off state, which Aura_Update itself enters when a limited run is
 * over. The shader parameters and the draw layer are computed from the record without changing it,
 * so they show the last update.
 */
#include "chara/effects/aura.h"

#include <algorithm>
#include <cmath>

#include "chara/objects/battle_object.h"
#include "chara/objects/object_pools.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

constexpr int32_t kDefaultPeriod = 60;
constexpr int32_t kBehindOwner = 254;
constexpr int32_t kBeforeOwner = 258;
// The aura is drawn into a 640 x 360 target: one texel of it is these
// shares of the target, and the glow spreads 1.8 texels beyond the scale.
constexpr float kTexelX = 0.0015625f;
constexpr float kTexelY = 0.0027777778f;
constexpr float kSpreadX = 0.0028125f;
constexpr float kSpreadY = 0.005f;

void SplitColour(uint32_t argb, float out[4]) {
    // Slot 0 is alpha, then red, green and blue, by shifts of 24, 16, 8 and 0: 0xFF000000 becomes
    // 1, 0, 0, 0.
    for (int32_t i = 0; i < 4; ++i) out[i] = float(argb >> (24 - 8 * i) & 0xFF) / 255.0f;
}

// Clamped so that no channel spills into its neighbour when packed; the fraction is dropped, so
// 0.5 gives 127.
uint32_t ChannelOf(float value) { return uint32_t(std::clamp(value * 255.0f, 0.0f, 255.0f)); }

void WriteFloats(ByteWriter& out, const float (&values)[4]) {
    for (float value : values) out.LeF32(value);
}
void ReadFloats(ByteReader& in, float (&values)[4]) {
    for (float& value : values) value = in.LeF32();
}

}  // namespace

BtlAura* Aura_Get(int32_t index) {
    if (index < 0 || index >= kAuraCount) return nullptr;
    // The player slot keeps ownership; callers only borrow the pointer.
    return g_BtlPlayerPool[index].auraEffect.get();
}

void Aura_Reset(BtlAura& aura) {
    // Saved first because the assignment below overwrites the whole record, owner included.
    PLAYER_DATA* owner = aura.owner;
    aura = BtlAura{};
    aura.owner = owner;
}

void Aura_Start(BtlAura& aura, const AuraSettings& settings) {
    Aura_Reset(aura);
    if (settings.mode == -1) return;
    aura.mode = settings.mode;
    aura.maxCount = settings.maxCount;
    aura.front = settings.front;
    aura.baseScale = settings.power;
    aura.blend = settings.blend;
    aura.period = settings.period;
    SplitColour(settings.colour, aura.startColour);
    SplitColour(settings.colourB, aura.endColour);
    SplitColour(settings.charaColour, aura.charaColour);
    // Has to follow the split, which writes the setting's own alpha to slot 0.
    aura.charaColour[0] = 1.0f;
}

void Aura_Update(BtlAura& aura) {
    if (aura.mode == -1) return;
    // A maximum of 60 gives 60 updates, for counts 0 to 59, and the next call switches the aura
    // off. A maximum of 0 or less sets no limit.
    if (aura.maxCount > 0 && aura.count >= aura.maxCount) {
        aura.mode = -1;
        return;
    }
    const int32_t period = aura.period > 0 ? aura.period : kDefaultPeriod;
    // With period 60 the phase is 1 at count 0, 0 at 30 and 1 again at 60; count 61 wraps to 0 and
    // gives 1 once more. The pulse therefore begins at the end colour and reaches the start colour
    // halfway.
    const float e = std::fabs(float(aura.count % (period + 1)) / float(period) * 2.0f - 1.0f);
    aura.phase = e;
    // Other modes leave scale as it was, so baseScale does not affect them.
    if (aura.mode == 1 || aura.mode == 3) aura.scale = aura.baseScale * e;
    uint32_t colour = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const float channel = aura.startColour[i] + (aura.endColour[i] - aura.startColour[i]) * e;
        colour |= ChannelOf(channel) << (24 - 8 * i);
    }
    aura.colour = colour;
    ++aura.count;
}

void Aura_GetShaderParams(const BtlAura& aura, float out[4]) {
    out[0] = aura.scale * kTexelX;
    out[1] = aura.scale * kTexelY;
    out[2] = kSpreadX;
    out[3] = kSpreadY;
}

int32_t Aura_DrawLayer(const BtlAura& aura) {
    const int32_t order = aura.owner ? aura.owner->drawOrder : 0;
    return order + (aura.front == 1 ? kBeforeOwner : kBehindOwner);
}

size_t Aura_SnapshotWrite(const BtlAura& aura, uint8_t* out, size_t room) {
    ByteWriter writer(out, room);
    // The leading 0 fills the made-flag word. Thirteen 4-byte words and three 16-byte colours make
    // up the 100 bytes, and the byte order changes from field to field, so any change here must be
    // repeated in Aura_SnapshotRead.
    for (int32_t word : {0, aura.mode, aura.blend, aura.maxCount, aura.period}) writer.BeI32(word);
    writer.LeF32(aura.baseScale);
    writer.LeF32(aura.scale);
    writer.BeU32(aura.colour);
    writer.BeI32(aura.priority);
    writer.BeI32(aura.front);
    writer.LeI32(aura.count);
    writer.LeF32(aura.phase);
    writer.BeI32(aura.particleCount);
    WriteFloats(writer, aura.startColour);
    WriteFloats(writer, aura.endColour);
    WriteFloats(writer, aura.charaColour);
    return writer.Failed() ? 0 : writer.Position();
}

size_t Aura_SnapshotRead(BtlAura& aura, const uint8_t* in, size_t size) {
    // The whole length is checked up front, so the fixed sequence of reads below cannot run short.
    if (!in || size < kAuraSnapshotBytes) return 0;
    ByteReader reader(in, size);
    BtlAura read;
    read.owner = aura.owner;
    // The made flag is dropped, but it must be read to reach the mode.
    reader.BeI32();
    read.mode = reader.BeI32();
    read.blend = reader.BeI32();
    read.maxCount = reader.BeI32();
    read.period = reader.BeI32();
    read.baseScale = reader.LeF32();
    read.scale = reader.LeF32();
    read.colour = reader.BeU32();
    read.priority = reader.BeI32();
    read.front = reader.BeI32();
    read.count = reader.LeI32();
    read.phase = reader.LeF32();
    read.particleCount = reader.BeI32();
    ReadFloats(reader, read.startColour);
    ReadFloats(reader, read.endColour);
    ReadFloats(reader, read.charaColour);
    aura = read;
    return reader.Position();
}
