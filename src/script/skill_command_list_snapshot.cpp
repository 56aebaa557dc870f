// The skill command list's block of the battle-state snapshot.
#include <string>
#include <vector>

#include "files/byte_order.h"
#include "files/byte_reader.h"
#include "files/snapshot_archive.h"
#include "script/move_request_snapshot.h"
#include "script/skill_command_list.h"

namespace {

// The smallest stored skill, command and step: a count cannot ask for more
// of them than the bytes left could hold.
constexpr size_t kSkillMinBytes = 4 * 7 + 76;
constexpr size_t kCommandMinBytes = 4 * 4;
constexpr size_t kStepBytes = 4 + 4 + 2 + 2;

bool ReadText(ByteReader& reader, std::string& text) {
    const uint32_t length = reader.BeU32();
    const uint8_t* bytes = reader.Bytes(length);
    if (!bytes) return false;
    text.assign(reinterpret_cast<const char*>(bytes), length);
    return true;
}

// The stored fields of one skill, read before anything is changed.
struct StoredSkill {
    int32_t num = 0;
    int32_t commandCheckMuki = 0;
    uint32_t flags = 0;
    int32_t posStatus = 0;
    int32_t failTime = 0;
    std::string name;
    std::vector<CmdCommand> commands;
    MvChangeRequest updateRequest;
};

bool ReadCommand(ByteReader& reader, CmdCommand& command) {
    if (!ReadText(reader, command.source)) return false;
    command.valid = reader.BeI32();
    const uint32_t steps = reader.BeU32();
    command.lastButtons = reader.BeU32();
    if (reader.Failed() || steps > reader.Remaining() / kStepBytes) return false;
    command.steps.resize(steps);
    // The count was checked against the bytes left: the steps are read from
    // them without a test each.
    const uint8_t* p = reader.Bytes(steps * kStepBytes);
    for (CmdStep& step : command.steps) {
        step.bits = Be_ReadU32(p);
        step.bits2 = Be_ReadU32(p + 4);
        step.kind = int16_t(Be_ReadU16(p + 8));
        step.param = int16_t(Be_ReadU16(p + 10));
        p += kStepBytes;
    }
    return true;
}

// Into a StoredSkill or, read over in place, a skill of the list.
template <typename Skill>
bool ReadSkill(ByteReader& reader, const uint8_t* in, Skill& skill) {
    skill.num = reader.BeI32();
    skill.commandCheckMuki = reader.BeI32();
    skill.flags = reader.BeU32();
    skill.posStatus = reader.BeI32();
    const uint32_t commands = reader.BeU32();
    skill.failTime = reader.BeI32();
    if (!ReadText(reader, skill.name) || commands > reader.Remaining() / kCommandMinBytes) return false;
    skill.commands.resize(commands);
    for (CmdCommand& command : skill.commands)
        if (!ReadCommand(reader, command)) return false;
    const size_t used = MvChangeRequest_Load(skill.updateRequest, in + reader.Position(), reader.Remaining());
    return used != 0 && reader.Skip(used);
}

}  // namespace

// Written through the snapshot's own cursor: the lists are definition data
// of a few kilobytes that every save writes again, steps and all, and the
// cursor tests the room once for each run of fields.
size_t CBtlSkillCommandList::SaveState(uint8_t* out, size_t room) const {
    SnapWriter ar(out, room);
    ar.Fields(loaded_, uint32_t(skills_.size()), directionCheckMode, directionCheckWord, spUseBuffer);
    ar.Block(
        static_cast<const CBtlStatusStack&>(*this),
        [](const CBtlStatusStack& stack, uint8_t* at, size_t left) {
            return left >= stack.SnapshotSize() ? stack.SaveState(at) : 0;
        },
        nullptr);
    ar.Text(tableName_);
    for (const BtlSkillRecord& skill : skills_) {
        ar.Fields(skill.num, skill.commandCheckMuki, skill.flags, skill.posStatus, uint32_t(skill.commands.size()),
                  skill.failTime);
        ar.Text(skill.name);
        for (const CmdCommand& command : skill.commands) {
            ar.Text(command.source);
            ar.Fields(command.valid, uint32_t(command.steps.size()), command.lastButtons);
            for (const CmdStep& step : command.steps)
                ar.Fields(step.bits, step.bits2, uint16_t(step.kind), uint16_t(step.param));
        }
        ar.Block(skill.updateRequest, MvChangeRequest_Save, nullptr);
    }
    return ar.Failed() ? 0 : ar.Position();
}

// In a load of the whole battle state, which puts every block back when one
// refuses, the block is read straight over the list: its strings and step
// lists keep their storage from load to load.
size_t CBtlSkillCommandList::ReadInPlace(const uint8_t* in, size_t size, uint32_t count) {
    ByteReader reader(in, size);
    const size_t stackBytes = CBtlStatusStack::LoadState(in, size);
    if (stackBytes == 0 || !reader.Skip(stackBytes) || !ReadText(reader, tableName_) ||
        count > reader.Remaining() / kSkillMinBytes)
        return 0;
    skills_.resize(count);
    for (BtlSkillRecord& skill : skills_)
        if (!ReadSkill(reader, in, skill)) return 0;
    return reader.Position();
}

size_t CBtlSkillCommandList::LoadState(const uint8_t* in, size_t size) {
    ByteReader reader(in, size);
    const int32_t loaded = reader.BeI32();
    const uint32_t count = reader.BeU32();
    const int32_t mode = reader.BeI32();
    const int32_t word = reader.BeI32();
    const int32_t spUse = reader.BeI32();
    if (reader.Failed()) return 0;
    if (Snap_InWholeLoad()) {
        loaded_ = loaded;
        directionCheckMode = mode;
        directionCheckWord = word;
        spUseBuffer = spUse;
        const size_t rest = ReadInPlace(in + reader.Position(), reader.Remaining(), count);
        return rest == 0 ? 0 : reader.Position() + rest;
    }
    // The stack is read into a stand-in first: nothing changes until the
    // whole block has been read.
    const size_t stackAt = reader.Position();
    CBtlStatusStack stack;
    const size_t stackBytes = stack.LoadState(in + stackAt, reader.Remaining());
    std::string tableName;
    if (stackBytes == 0 || !reader.Skip(stackBytes) || !ReadText(reader, tableName) ||
        count > reader.Remaining() / kSkillMinBytes)
        return 0;
    std::vector<StoredSkill> stored(count);
    for (StoredSkill& skill : stored)
        if (!ReadSkill(reader, in, skill)) return 0;

    CBtlStatusStack::LoadState(in + stackAt, stackBytes);
    loaded_ = loaded;
    directionCheckMode = mode;
    directionCheckWord = word;
    spUseBuffer = spUse;
    tableName_ = std::move(tableName);
    skills_.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        BtlSkillRecord& skill = skills_[i];
        StoredSkill& from = stored[i];
        skill.num = from.num;
        skill.commandCheckMuki = from.commandCheckMuki;
        skill.flags = from.flags;
        skill.posStatus = from.posStatus;
        skill.failTime = from.failTime;
        skill.name = std::move(from.name);
        skill.commands.resize(from.commands.size());
        for (size_t c = 0; c < from.commands.size(); ++c) {
            CmdCommand& command = skill.commands[c];
            command.source = std::move(from.commands[c].source);
            command.valid = from.commands[c].valid;
            command.steps = std::move(from.commands[c].steps);
            command.lastButtons = from.commands[c].lastButtons;
        }
        skill.updateRequest = std::move(from.updateRequest);
    }
    return reader.Position();
}
