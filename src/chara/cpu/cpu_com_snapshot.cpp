// The CPU controllers' battle-state blocks, big-endian.
#include <array>
#include <initializer_list>
#include <utility>

#include "chara/cpu/cpu_com.h"
#include "chara/cpu/cpu_com_dummy.h"
#include "files/snapshot_archive.h"

namespace {

// The status block that scripts see, with the two bytes of padding its
// layout has after the move time and after the jump time.
template <class Ar, class St>
void VisitStatusBlock(Ar& ar, St& st) {
    uint16_t padding = 0;
    ar.Int(st.character);
    ar.Fields(st.level, st.skill, st.move, st.skillTime, st.moveTime);
    ar.Int(padding);
    ar.Int(st.eLenX);
    ar.Int(st.eLenY);
    ar.Fields(st.exg, st.hpp, st.posBit, st.state, st.enemyPosBit, st.enemyState, st.jumpTime);
    ar.Int(padding);
    ar.Int(st.jumpLength);
    ar.Int(st.strikeInvul);
    ar.Int(st.throwInvul);
}

// The reader's words in block order, before and after the end-request byte.
template <class Reader>
auto FirstWords(Reader& x) {
    return std::array{&x.level, &x.noAdjust, &x.ramp, &x.skillTime, &x.moveTime, &x.skillIndex, &x.moveIndex,
                      &x.wait, &x.spSkill, &x.stick, &x.buttons, &x.pendingSkill, &x.pendingMove};
}
template <class Reader>
auto SecondWords(Reader& x) {
    return std::array{&x.guardRequest, &x.guardFailures, &x.guardDecision, &x.rerollRequest, &x.airChoice,
                      &x.airTimer, &x.spareChoice, &x.groundChoice, &x.wakeChoice, &x.wakeTimer,
                      &x.hitTracker, &x.hitTrackerFrames, &x.guardTracker, &x.guardTrackerFrames,
                      &x.grabbedFrames, &x.throwEscapeDelay, &x.hitFlags, &x.reversalId};
}

// The status block, the first words, the end request, the second words, the
// recovery tick and validity flags, then the status entries: as many as the
// reader's status list holds.
constexpr auto kVisitComReader = [](auto& ar, auto& x) {
    VisitStatusBlock(ar, x.st);
    for (auto* v : FirstWords(x)) ar.Int(*v);
    ar.Flag(x.endRequest);
    for (auto* v : SecondWords(x)) ar.Int(*v);
    ar.Flag(x.recoveryTick);
    // Validity follows the skill set the slot holds, not the snapshot.
    int32_t valid = x.valid;
    ar.Flag(valid);
    // The lottery weighs its candidates by these indices: each must name a
    // skill of the set the slot holds.
    for (auto& entry : x.status) {
        ar.Int(entry.index);
        ar.Int(entry.weight);
        ar.Int(entry.cooldown);
        if (entry.index < 0 || size_t(entry.index) >= x.status.size()) ar.Fail();
    }
};

// A controller: whether the slot is loaded, then its character, outputs and
// data flag, then its reader's block when the slot has a reader. A refused
// controller keeps what it held.
template <class Ar, class Com>
void VisitController(Ar& ar, Com& com) {
    if (!ar.Present(com.loaded != 0)) {
        if constexpr (Ar::kReading) {
            if (!ar.Failed()) com.loaded = 0;
        }
        return;
    }
    int32_t head[] = {com.character, com.stick, com.buttons};
    int32_t dataPresent = com.dataPresent;
    ar.Ints(head);
    ar.Flag(dataPresent);
    if (com.reader) {
        ar.Block(
            *com.reader, [](const CBtlComDat_Reader& x, uint8_t* out, size_t room) { return x.SnapshotWrite(out, room); },
            [](CBtlComDat_Reader& x, const uint8_t* in, size_t size) { return x.SnapshotRead(in, size); });
    }
    if constexpr (Ar::kReading) {
        if (ar.Failed()) return;
        com.loaded = 1;
        com.character = head[0];
        com.stick = head[1];
        com.buttons = head[2];
        com.dataPresent = dataPresent;
    }
}

}  // namespace

size_t CBtlComDat_Reader::SnapshotWrite(uint8_t* out, size_t room) const {
    return Snap_Save(out, room, kVisitComReader, *this);
}

size_t CBtlComDat_Reader::SnapshotRead(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitComReader, *this);
}

size_t BtlCpuControllers_Save(uint8_t* out, size_t room) {
    SnapWriter ar(out, room);
    for (int32_t slot = 0; slot < kComSlotCount; ++slot) VisitController(ar, std::as_const(*CBtlCom_Get(slot)));
    return ar.Failed() ? 0 : ar.Position();
}

size_t BtlCpuControllers_Load(const uint8_t* in, size_t size) {
    SnapReader ar(in, size);
    for (int32_t slot = 0; slot < kComSlotCount; ++slot) VisitController(ar, *CBtlCom_Get(slot));
    return ar.Failed() ? 0 : ar.Position();
}

namespace {

constexpr auto kVisitComLesson = [](auto& ar, auto& lesson) {
    ar.Int(lesson.hasItem);
    ar.Int(lesson.item.stanceCommand);
    ar.Int(lesson.item.guardKind);
    ar.Int(lesson.item.airRecovery);
    ar.Int(lesson.item.wakeRecovery);
    ar.Int(lesson.item.groundRecovery);
    ar.Int(lesson.skillPos);
    ar.Int(lesson.dummyKind);
};

}  // namespace

size_t BtlComLesson_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitComLesson, g_BtlComLesson); }
size_t BtlComLesson_Load(const uint8_t* in, size_t size) { return Snap_Load(in, size, kVisitComLesson, g_BtlComLesson); }
