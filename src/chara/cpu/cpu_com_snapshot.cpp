// The CPU controllers' battle-state blocks, big-endian except the status
// block that scripts see, which is written in little-endian order.
#include <array>

#include "chara/cpu/cpu_com.h"
#include "chara/cpu/cpu_com_dummy.h"
#include "chara/objects/object_snapshot_archive.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

constexpr size_t kControllerHead = 14;

void WriteStatusBlock(ByteWriter& w, const CComUpdateSt& st) {
    w.LeI32(st.character);
    for (int16_t v : {st.level, st.skill, st.move, st.skillTime, st.moveTime}) w.LeU16(uint16_t(v));
    w.Zeros(2);
    w.LeI32(st.eLenX);
    w.LeI32(st.eLenY);
    for (int16_t v : {st.exg, st.hpp, st.posBit, st.state, st.enemyPosBit, st.enemyState, st.jumpTime})
        w.LeU16(uint16_t(v));
    w.Zeros(2);
    w.LeI32(st.jumpLength);
    w.LeU16(uint16_t(st.strikeInvul));
    w.LeU16(uint16_t(st.throwInvul));
}

void ReadStatusBlock(ByteReader& r, CComUpdateSt& st) {
    st.character = r.LeI32();
    for (int16_t* v : {&st.level, &st.skill, &st.move, &st.skillTime, &st.moveTime}) *v = r.LeI16();
    r.Bytes(2);
    st.eLenX = r.LeI32();
    st.eLenY = r.LeI32();
    for (int16_t* v : {&st.exg, &st.hpp, &st.posBit, &st.state, &st.enemyPosBit, &st.enemyState, &st.jumpTime})
        *v = r.LeI16();
    r.Bytes(2);
    st.jumpLength = r.LeI32();
    st.strikeInvul = r.LeI16();
    st.throwInvul = r.LeI16();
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

}  // namespace

size_t CBtlComDat_Reader::SnapshotWrite(uint8_t* out, size_t room) const {
    ByteWriter w(out, room);
    WriteStatusBlock(w, st);
    for (const int32_t* v : FirstWords(*this)) w.BeI32(*v);
    w.U8(endRequest ? 1 : 0);
    for (const int32_t* v : SecondWords(*this)) w.BeI32(*v);
    w.U8(recoveryTick ? 1 : 0);
    w.U8(valid ? 1 : 0);
    for (const ComSkillStatus& entry : status) {
        w.BeI32(entry.index);
        w.BeI32(entry.weight);
        w.BeI32(entry.cooldown);
    }
    return w.Failed() ? 0 : w.Position();
}

size_t CBtlComDat_Reader::SnapshotRead(const uint8_t* in, size_t size) {
    ByteReader r(in, size);
    CBtlComDat_Reader copy = *this;
    ReadStatusBlock(r, copy.st);
    for (int32_t* v : FirstWords(copy)) *v = r.BeI32();
    copy.endRequest = r.U8();
    for (int32_t* v : SecondWords(copy)) *v = r.BeI32();
    copy.recoveryTick = r.U8();
    // Validity follows the skill set the slot holds, not the snapshot.
    r.U8();
    // The lottery weighs its candidates by these indices: each must name a
    // skill of the set the slot holds.
    for (ComSkillStatus& entry : copy.status) {
        entry.index = r.BeI32();
        entry.weight = r.BeI32();
        entry.cooldown = r.BeI32();
        if (entry.index < 0 || size_t(entry.index) >= status.size()) return 0;
    }
    if (r.Failed()) return 0;
    *this = copy;
    return r.Position();
}

size_t CBtlCom::SnapshotWrite(uint8_t* out, size_t room) const {
    ByteWriter w(out, room);
    w.U8(loaded ? 1 : 0);
    if (!loaded) return w.Failed() ? 0 : 1;
    w.BeI32(character);
    w.BeI32(stick);
    w.BeI32(buttons);
    w.U8(dataPresent ? 1 : 0);
    if (w.Failed()) return 0;
    if (!reader) return kControllerHead;
    const size_t n = reader->SnapshotWrite(out + kControllerHead, room - kControllerHead);
    return n ? kControllerHead + n : 0;
}

size_t CBtlCom::SnapshotRead(const uint8_t* in, size_t size) {
    ByteReader r(in, size);
    const uint8_t wasLoaded = r.U8();
    if (r.Failed()) return 0;
    if (!wasLoaded) {
        loaded = 0;
        return 1;
    }
    const int32_t words[3] = {r.BeI32(), r.BeI32(), r.BeI32()};
    const uint8_t present = r.U8();
    if (r.Failed()) return 0;
    size_t n = 0;
    if (reader && !(n = reader->SnapshotRead(in + kControllerHead, size - kControllerHead))) return 0;
    loaded = 1;
    character = words[0];
    stick = words[1];
    buttons = words[2];
    dataPresent = present;
    return kControllerHead + n;
}

size_t BtlCpuControllers_Save(uint8_t* out, size_t room) {
    size_t used = 0;
    for (int32_t slot = 0; slot < kComSlotCount; ++slot) {
        const size_t n = CBtlCom_Get(slot)->SnapshotWrite(out + used, room - used);
        if (!n) return 0;
        used += n;
    }
    return used;
}

size_t BtlCpuControllers_Load(const uint8_t* in, size_t size) {
    size_t used = 0;
    for (int32_t slot = 0; slot < kComSlotCount; ++slot) {
        const size_t n = CBtlCom_Get(slot)->SnapshotRead(in + used, size - used);
        if (!n) return 0;
        used += n;
    }
    return used;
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
