/*
 * Polls the devices into one raw record per pad: a numpad direction, a word of button bits and the
 * signs of the right stick. Each poll asks PadDevice_Query about one input kind at a time, which
 * finds the kind's codes in a table and uses the pair for the device's interface. The records are
 * shared with the pad conversion, so polling has to come before it in a frame.
 */
#include "input/pad_raw.h"

#include "input/input_devices.h"
#include "input/numpad_direction.h"

PadRawRecord g_PadRawRecords[kPadCount];

namespace {

// The device codes of each input kind: XInput state bits and DirectInput
// codes. The four directions answer either code (stick or d-pad, axis or
// hat); the others have one.
struct KindCodes {
    int32_t xinput[2];
    int32_t dinput[2];
};
constexpr int32_t kNone = -1;

// CodesOf indexes this by kind, so the order must follow the kind numbers. From START on, the
// position is also the raw button bit: A is third and becomes bit 2.
constexpr KindCodes kKindCodes[] = {
    {{qox::kXInputBitLeftUp, 0}, {qox::kDInputYLow, qox::kDInputHatUp}},
    {{qox::kXInputBitLeftDown, 1}, {qox::kDInputYHigh, qox::kDInputHatDown}},
    {{qox::kXInputBitLeftLeft, 2}, {qox::kDInputXLow, qox::kDInputHatLeft}},
    {{qox::kXInputBitLeftRight, 3}, {qox::kDInputXHigh, qox::kDInputHatRight}},
    {{4, kNone}, {9, kNone}},    // START
    {{5, kNone}, {8, kNone}},    // BACK
    {{12, kNone}, {1, kNone}},   // A
    {{13, kNone}, {2, kNone}},   // B
    {{14, kNone}, {0, kNone}},   // X
    {{15, kNone}, {3, kNone}},   // Y
    {{8, kNone}, {4, kNone}},    // left shoulder
    {{9, kNone}, {5, kNone}},    // right shoulder
    {{qox::kXInputBitLeftTrigger, kNone}, {6, kNone}},
    {{qox::kXInputBitRightTrigger, kNone}, {7, kNone}},
    {{6, kNone}, {10, kNone}},   // left thumb
    {{7, kNone}, {11, kNone}},   // right thumb
};
constexpr KindCodes kRightStickCodes[] = {
    {{qox::kXInputBitRightUp, kNone}, {qox::kDInputRzLow, kNone}},
    {{qox::kXInputBitRightDown, kNone}, {qox::kDInputRzHigh, kNone}},
    {{qox::kXInputBitRightLeft, kNone}, {qox::kDInputZLow, kNone}},
    {{qox::kXInputBitRightRight, kNone}, {qox::kDInputZHigh, kNone}},
};

const KindCodes* CodesOf(int32_t kind) {
    // The range checks keep an unknown kind from indexing past either table; it gets null, which
    // the query answers with 0.
    if (kind >= kPadKindUp && kind < kPadKindFirstButton + kPadRawButtonCount) return &kKindCodes[kind];
    if (kind >= kPadKindRightUp && kind <= kPadKindRightRight) return &kRightStickCodes[kind - kPadKindRightUp];
    return nullptr;
}

bool EitherHeld(const qox::InputDevice& device, const int32_t (&codes)[2]) {
    for (int32_t code : codes)
        if (code != kNone && device.IsHeld(code)) return true;
    return false;
}

}  // namespace

int32_t PadDevice_Query(int32_t pad, int32_t kind) {
    if (pad < 0 || pad >= kPadCount) return 0;
    const KindCodes* codes = CodesOf(kind);
    const qox::InputDevice* device = Input_GetManager().GetDevice(pad);
    // A missing device reads as nothing held, so polling an unplugged pad writes a neutral record
    // instead of keeping its last input.
    if (!codes || !device) return 0;
    switch (device->GetKind()) {
    case qox::kDeviceXInput: return EitherHeld(*device, codes->xinput);
    case qox::kDeviceDirectInput: return EitherHeld(*device, codes->dinput);
    default: return 0;
    }
}

void PadRaw_PollPad(int32_t pad) {
    if (pad < 0 || pad >= kPadCount) return;
    bool up = PadDevice_Query(pad, kPadKindUp), down = PadDevice_Query(pad, kPadKindDown);
    bool left = PadDevice_Query(pad, kPadKindLeft), right = PadDevice_Query(pad, kPadKindRight);
    // Opposite directions held together cancel out.
    if (up && down) up = down = false;
    // At most one direction per axis is left after this, so left, right and up together give plain
    // up, 8.
    if (left && right) left = right = false;

    PadRawRecord& record = g_PadRawRecords[pad];
    if (up) record.dir = left ? kDirUpLeft : right ? kDirUpRight : kDirUp;
    else if (down) record.dir = left ? kDirDownLeft : right ? kDirDownRight : kDirDown;
    else record.dir = left ? kDirLeft : right ? kDirRight : kDirNone;
    // The loop below only sets bits, so without this a released button would stay on.
    record.buttons = 0;
    for (int32_t bit = 0; bit < kPadRawButtonCount; ++bit)
        if (PadDevice_Query(pad, kPadKindFirstButton + bit)) record.buttons |= 1 << bit;
    // Left-stick movement is already part of dir. With zeros here the later stick conversion also
    // gives 0, so cancelled directions stay neutral.
    record.leftX = record.leftY = 0;
    // Only the sign is kept, with up and left negative; when both ends of an axis answer, up and
    // left win.
    record.rightY = PadDevice_Query(pad, kPadKindRightUp) ? -1 : PadDevice_Query(pad, kPadKindRightDown) ? 1 : 0;
    record.rightX = PadDevice_Query(pad, kPadKindRightLeft) ? -1 : PadDevice_Query(pad, kPadKindRightRight) ? 1 : 0;
}

void PadRaw_PollAll() {
    for (int32_t pad = 0; pad < kPadCount; ++pad) PadRaw_PollPad(pad);
}

void PadRaw_Clear() {
    for (PadRawRecord& record : g_PadRawRecords) record = PadRawRecord{};
}

// The pointer leads to the live record, whose contents change with the next poll.
const PadRawRecord* PadRaw_Get(int32_t pad) { return pad >= 0 && pad < kPadCount ? &g_PadRawRecords[pad] : nullptr; }
