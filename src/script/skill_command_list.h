// A fighter's skill command list: its command script loaded into the battle
// VM, where it defines one root array (the character name in upper case
// followed by "_CommandTable") with a table per skill. A skill says by which
// commands it is entered, in which position states and with which flags it
// may start, which move it starts (its "UpdateTable") and which script
// functions decide whether it may start ("Check") or still stands
// ("CheckAlive").
//
// Commands are compiled once, at load. Each frame the per-character input
// step asks the list which skill the fighter's input history completes; the
// check walks the compiled steps without allocating.
//
// The list is a status stack of its own: the caller pushes the fighter on
// it, and the list hands that entry to g_BtlStatusStack while it checks and
// while the skill's functions run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/input_history.h"
#include "script/command_matcher.h"
#include "script/command_notation.h"
#include "script/move_request.h"
#include "script/status_stack.h"
#include "sqbind/object.h"

class CSquirrel;

// Bits of a skill's flags, from the names in its "flags" array.
enum BtlSkillFlag : uint32_t {
    kSkillFlag_RoundStart = 0x1,       // may start while the battle's control lock is 1
    kSkillFlag_AddCommand = 0x2,       // only scripts check it; the per-frame check skips it
    kSkillFlag_LastDelay = 0x4,        // the last input group may spread over a few frames
    kSkillFlag_AirSkill = 0x8,         // the air-skill window may lengthen its input window
    kSkillFlag_CpuSkill = 0x80,        // the CPU opponent's only
    kSkillFlag_PartnerCommand = 0x100, // only for a tag partner off the field
    kSkillFlag_FailedKo = 0x200,       // not while a round is being finished
    kSkillFlag_StickHoldEx = kCmdFlagStickHoldEx,
    kSkillFlag_ButtonHoldEx = 0x800,
};

// Position states a skill may start in ("posstatus"): 1 standing, 2 in the
// air, 4 crouching.
constexpr int32_t kSkillPosAlways = 7;

struct BtlSkillRecord {
    int32_t num = 0;
    int32_t commandCheckMuki = 0;  // which facing its commands are read with
    uint32_t flags = 0;
    int32_t posStatus = kSkillPosAlways;
    std::string name;
    std::vector<CmdCommand> commands;  // the valid ones, in script order
    sqbind::Object table;              // the skill's own table
    sqbind::Object check;              // "Check", or empty
    sqbind::Object checkAlive;         // "CheckAlive", or empty
    MvChangeRequest updateRequest;     // the move the skill starts
    int32_t failTime = 0;              // frames; counts down once a frame
};

// The window of a command's last input: long and short in the
// direction-check modes 1 and 2, and without a mode.
constexpr int32_t kSkillInputWindowLong = 8;
constexpr int32_t kSkillInputWindowShort = 2;
constexpr int32_t kSkillInputWindowNone = 255;

// A check of one skill: the window of its last input, the facing rule, and
// the index of the command that matched.
struct SkillMatchRequest {
    int32_t directionMode = kSkillInputWindowNone;
    int32_t commandCheck = 0;
    int32_t matchedCommand = -1;
};

// What the list needs to know of the owner player of the current object.
struct SkillCommandOwner {
    const InputHistory* history = nullptr;
    uint8_t muki = 0;      // its facing
    uint8_t mukiLast = 0;  // the facing it wants
    bool onGround = false;
    bool hasDataSet = false;
};

struct SkillCommandListServices {
    // The owner player of the battle object a status handle names; false
    // when there is none (no skill then matches).
    bool (*ownerOf)(uint32_t objectHandle, SkillCommandOwner& owner) = nullptr;
};
void SkillCommandList_SetServices(const SkillCommandListServices& services);

class CBtlSkillCommandList : public CBtlStatusStack {
public:
    CBtlSkillCommandList() = default;
    ~CBtlSkillCommandList() override;

    // Loads the script at `path` into `vm` under `tableName` and builds a
    // skill from each element of the root array of that name. Always
    // returns 1 once there is a VM and a name (else 0, nothing done). A
    // missing or broken script leaves the list unloaded and empty, clears the
    // VM's last error and writes a log line; a missing table or one that is
    // no array leaves it loaded with no skills. A loaded list is released
    // first.
    int32_t Load(CSquirrel* vm, const char* path, const char* tableName);
    // Frees the skills, removes the script and its root entry from the VM
    // and collects its garbage; unloaded afterwards.
    void Release();

    // Index of the first skill with that num or name; the skill count when
    // there is none.
    int32_t FindByNum(int32_t num) const;
    int32_t FindByName(const char* name) const;
    // The index when the skill's commands match the input history of the
    // current object's owner, else -1 (also past the end).
    int32_t CheckSkillAt(int32_t index);
    // The same for the skill found by num or name, with the list's top entry
    // as the current object.
    int32_t CheckSkillByNum(int32_t num);
    int32_t CheckSkillByName(const char* name);
    // 1 with the matching command's index in the request, else 0.
    int32_t MatchCommands(const BtlSkillRecord& skill, SkillMatchRequest& request) const;
    // The request of a check of the skill in the list's direction-check
    // mode.
    SkillMatchRequest RequestFor(const BtlSkillRecord& skill) const;

    // "Check": the function's truth, none when the skill has no such function.
    std::optional<bool> Check(int32_t index);
    // "CheckAlive": true when the skill has none (or the index is out of
    // range), else the function's truth.
    bool CheckAlive(int32_t index);

    // Clears the direction-check mode and its word, the special-use value and
    // every fail time.
    void ResetCounters();
    // Every positive fail time goes down by one.
    void StepCounters();

    int32_t Count() const { return int32_t(skills_.size()); }
    BtlSkillRecord& At(int32_t index) { return skills_[size_t(index)]; }
    const BtlSkillRecord& At(int32_t index) const { return skills_[size_t(index)]; }
    bool IsLoaded() const { return loaded_ != 0; }
    const std::string& TableName() const { return tableName_; }
    CSquirrel* Vm() const { return vm_; }

    // Snapshot, big-endian: the loaded flag, skill count, direction-check
    // mode and word and special-use value; the list's status stack; the
    // table name; each skill's numbers, fail time, name and commands with
    // their steps, and its update request. Script references are not saved:
    // a load keeps those of the loaded skills. Save returns the bytes written
    // (0 when `room` is too small); Load the bytes read (0, with the list
    // unchanged, for a cut or malformed block; within a load of the whole
    // battle state, which puts every block back, it may be part-read).
    size_t SaveState(uint8_t* out, size_t room) const;
    size_t LoadState(const uint8_t* in, size_t size);

    int32_t directionCheckMode = 0;  // 1 long input window, 2 short, else none
    int32_t directionCheckWord = 0;  // frames the mode lasts
    int32_t spUseBuffer = 0;         // the special-use amount a started skill reserves

private:
    // The block past its header words, read straight over the list.
    size_t ReadInPlace(const uint8_t* in, size_t size, uint32_t count);

    int32_t loaded_ = 0;
    std::string tableName_;
    std::vector<BtlSkillRecord> skills_;
    CSquirrel* vm_ = nullptr;
    CmdMatcher matcher_;
};

// The root-table name of a character's command script: the name in upper
// case (ASCII letters only) followed by "_CommandTable".
std::string SkillCommandList_TableName(const char* charaName);
