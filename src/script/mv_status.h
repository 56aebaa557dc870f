// The two small records through which scripts read an object's move:
// MvStatus (its move counters, action, frame and frame data) and MvHitStatus
// (its hit contact), with their big-endian snapshot forms. A fighter keeps
// both of the move it left last, and the object snapshot saves those copies.
#pragma once
#include <cstddef>
#include <cstdint>

namespace BtlMvFunc {

// Bits of MvStatus::flags.
enum MvStatusFlag : int16_t {
    kMvStFlag_CounterAtk = 1,
    kMvStFlag_CounterDef = 2,
    kMvStFlag_DangerHPDef = 4,
    kMvStFlag_DangerHPAtk = 8,
};

struct MvStatus {
    int16_t CharaNo = 0;
    int16_t CallCount = 0;       // animation steps in the current frame
    int16_t FrameCallCount = 0;  // "FrameUpdate" calls in the current frame
    int32_t MvCount = 0;         // "FrameUpdate" runs since the move started
    int32_t MvCountFrame = 0;    // live, unfrozen frames since the move started
    int16_t isUpdate = 0;
    int16_t isFrameUpdate = 0;  // the first frame of the current pattern frame
    int16_t DataPattern = 0;
    int16_t DataFrame = 0;
    int16_t isLanding = 0;
    int16_t DataDelayVal = 0;  // frame speed x 10000
    int16_t DataDelay = 0;     // hold time of the current frame
    int16_t flags = 0;         // MvStatusFlag bits
    int16_t FrameID = 0;
    int16_t Param0 = 0;
    int16_t Param1 = 0;
    int16_t Param2 = 0;
    int16_t Param3 = 0;

    // The script getters ("GetCharaNo" and the rest) each answer one member.
    template <auto Member>
    int32_t Read() const {
        return this->*Member;
    }

    bool operator==(const MvStatus&) const = default;
};

struct MvHitStatus {
    int16_t Type = 0;
    int16_t PosState = 0;
    int16_t isDown = 0;
    int16_t Count = 0;
    int16_t isFirstUpdate = 0;
    int16_t isCatchFlag = 0;
    int16_t isMoveable = 0;

    int32_t IsDown() const { return isDown; }

    bool operator==(const MvHitStatus&) const = default;
};

// The hit status a hit-status word and its timer give (the timer is the
// count in any case; every other field is 0 for a word of 0).
MvHitStatus MvHitStatus_FromWord(uint32_t hitStatus, uint16_t timer);

// Snapshots: the counters and the 32-bit words first, then the 16-bit words
// in member order; MvHitStatus is its seven words in order. A save that does
// not fit in `room` writes nothing and returns 0; a load from fewer bytes
// than the record needs changes nothing and returns 0. Otherwise both return
// the record's size.
inline constexpr size_t kMvStatusSnapshotSize = 40;
inline constexpr size_t kMvHitStatusSnapshotSize = 14;
size_t MvStatus_Save(const MvStatus& status, uint8_t* out, size_t room);
size_t MvStatus_Load(MvStatus& status, const uint8_t* in, size_t size);
size_t MvHitStatus_Save(const MvHitStatus& status, uint8_t* out, size_t room);
size_t MvHitStatus_Load(MvHitStatus& status, const uint8_t* in, size_t size);

}  // namespace BtlMvFunc
