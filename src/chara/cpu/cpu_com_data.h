// The CPU opponent's data: a shared base script and one CPU script per
// character leave a table in the battle VM's root slot "global_com_tmp";
// the loader reads it once into plain records (skills, each with a list of
// moves) and keeps only each skill's two script functions as handles.
//
// Script contract: global_com_tmp = { guardavg, skill_list = [ skill... ] },
// skill = { tag, stick, lotwait, lotfailedavg, checkfunc, updatefunc, flags,
// move_list = [ move... ] }, move = { tag, stick, button, sp_skill, wait,
// flags }; absent keys take their defaults, "wait" is an integer or a
// [base, range] array. The base script defines ComBase_GlobalComTmp_Delete,
// which the loader calls after every read to remove the table again.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sqbind/script_function.h"

class CSquirrel;

// Move flags: when a move goes on to the next one ("Next") or ends its
// skill ("End").
enum ComMoveFlag : uint32_t {
    kComMoveEnd = 0x1,
    kComThroughEnd = 0x2,
    kComHitNext = 0x4,
    kComDamageNext = 0x8,
    kComHitObjNext = 0x10,
    kComDamageObjNext = 0x20,
    kComHitEnd = 0x40,
    kComDamageEnd = 0x80,
    kComAirNext = 0x100,
    kComGroundNext = 0x200,
    kComMoveableNext = 0x400,
    kComMovedisableNext = 0x800,
    kComAirEnd = 0x1000,
    kComGroundEnd = 0x2000,
    kComMoveableEnd = 0x4000,
    kComMovedisableEnd = 0x8000,
    kComNmCancelEnd = 0x10000,
    kComSpCancelEnd = 0x20000,
    kComNmCancelNext = 0x40000,
    kComSpCancelNext = 0x80000,
    kComEnemyBoundNext = 0x100000,
    kComGuardNext = 0x200000,
    kComGuardEnd = 0x400000,
    kComEnemyAirNext = 0x800000,
    kComEnemyGroundNext = 0x1000000,
    kComEnemyAirEnd = 0x2000000,
    kComEnemyGroundEnd = 0x4000000,
    kComNoHitstopNext = 0x8000000,
    kComStickHold = 0x40000000,
    kComButtonHold = 0x80000000,
};

// Skill flags.
constexpr uint32_t kComSkillInterrupt = 1;    // may interrupt a running skill
constexpr uint32_t kComSkillNoInterrupt = 2;  // no interrupt lottery while it runs

// A stick or button value that keeps the previous output.
constexpr int32_t kComKeepOutput = -65536;
constexpr size_t kComTagSize = 16;

class CBtlComDat_Move {
public:
    virtual ~CBtlComDat_Move() = default;
    char tag[kComTagSize] = {};
    int32_t waitBase = 0;
    int32_t waitRange = 0;
    int32_t stick = 0;
    int32_t button = 0;
    int32_t spSkill = -1;
    uint32_t flags = 0;
};

class CBtlComDat_Skill {
public:
    virtual ~CBtlComDat_Skill() = default;
    char tag[kComTagSize] = {};
    int32_t stick = 0;  // kept from the file; decisions do not use it
    uint32_t flags = 0;
    int32_t lotwait = 0;
    int32_t lotfailedavg = 0;
    std::vector<std::unique_ptr<CBtlComDat_Move>> moves;  // entries may be empty
    sqbind::Function checkfunc;
    sqbind::Function updatefunc;
};

class CBtlComDat_SkillSet {
public:
    virtual ~CBtlComDat_SkillSet() = default;
    std::vector<std::unique_ptr<CBtlComDat_Skill>> skills;  // index 0 is the idle skill
    int32_t guardavg = 0;
};

// One slot's CPU script as loaded on a VM.
class CBtlComFile {
public:
    virtual ~CBtlComFile() = default;

    // Reads the table the script left when `succeeded` (the script ran),
    // then removes the table and the script's kept record; otherwise clears
    // the file. Returns `succeeded`.
    int32_t Load(CSquirrel* vm, const char* scriptName, int32_t succeeded);
    // Clears, runs the file (or text, under "tutorial_com") and loads.
    int32_t LoadFromFile(CSquirrel* vm, const char* path, const char* scriptName);
    int32_t LoadFromBuffer(CSquirrel* vm, const char* text, int32_t length);
    // Removes the kept script records of its name from its VM, forgets the
    // VM and the name, and deletes the skill set.
    void Clear();

    CSquirrel* vm = nullptr;
    std::string scriptName;
    std::unique_ptr<CBtlComDat_SkillSet> skillSet;
};

// Copies `text` into a tag: at most 15 characters, zero-terminated.
void BtlCom_CopyTag(char (&tag)[kComTagSize], const char* text);

// Runs "./data/_combase.txt" on the battle VM as "_com_base_"; 1 on success.
int32_t BtlCom_LoadBaseScript();
