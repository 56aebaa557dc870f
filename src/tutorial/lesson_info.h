// The lesson file "_info.txt": a script that leaves a root table "Table"
// with the lessons ("list", "listcount"), the menu categories ("menu",
// "menucount") and the lesson filters ("filter", "filtercount"). The counts
// decide how many records are made; element i fills record i when the array
// has one, and the rest keep their defaults.
//
// Texts that begin with "/" name an extra string key (lesson title and
// explanation, menu and filter texts, skill-check texts); stringID and the
// hints are taken as they stand.
//
// "listcount" is held to the save-slot range (a lesson past it could never
// keep its record) and "skillcount" to the lesson run's step table.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tutorial/skill_checks.h"

// One record byte per save slot in a set's block of the record buffer.
constexpr int32_t kTutorialSaveSlots = 1024;
constexpr int32_t kTutorialSkillMax = 100;
// stringID is kept only when shorter than this.
constexpr size_t kTutorialStringIdMax = 32;

class CTutorialInfo_Menu {
public:
    virtual ~CTutorialInfo_Menu() = default;
    int32_t category = 0;
    std::string title;
    std::string explanation;
};

class CTutorialInfo_ItemFilter {
public:
    virtual ~CTutorialInfo_ItemFilter() = default;
    void Read(const sqbind::Object& table);
    int32_t filter = 0;
    int32_t titlechara = 0;
    std::string title;
    std::string explanation;
    std::string compmessage;  // "\n" written as backslash and n became line breaks
};

class CTutorialInfo_Item {
public:
    virtual ~CTutorialInfo_Item() = default;
    void Read(const sqbind::Object& table);
    // The check at index, null past the end.
    const CTutorialInfo_SkillItem* GetSkill(size_t index) const;

    std::string title;
    std::string explanation;
    int32_t titlechara = 0;
    int32_t category = 0;
    int32_t itemtype = 0;
    int32_t filter = 0;
    int32_t endtype = 0;
    bool ko = false;
    int32_t player = 0;
    int32_t enemy = 1;
    int32_t startpos = 0;
    int32_t hptype = 0;
    int32_t exstype = 0;
    int32_t tugtype = 0;
    int32_t enemytype = 0;  // 19: the lesson has a CPU script file
    int32_t enemyguard = 0;
    int32_t reversal_bound = 0;
    int32_t reversal_down = 0;
    int32_t counterhit = 0;
    int32_t startdistance = 0;
    int32_t fightcall = 0;
    int32_t tsvalue = 0;
    int32_t starttug_p = 0;
    int32_t starttug_e = 0;
    int32_t starttagpos = 0;
    int32_t viewtype = 0;
    int32_t skilltype = 0;
    int32_t failedtype = 0;
    int32_t failed_time = 0;
    int32_t saveslot = -1;
    int32_t recover_air = 0;
    int32_t recover_ground = 0;
    int32_t recover_emergency = 0;
    std::string stringID;
    std::vector<std::string> failed_damage;
    std::vector<std::string> failed_guard;
    std::vector<std::string> failed_guarded;
    std::vector<std::string> failed_mv;
    std::vector<std::string> failed_exceptmv;
    // Always "skillcount" entries; null where the element is missing or its
    // type names no check.
    std::vector<std::unique_ptr<CTutorialInfo_SkillItem>> skills;
};

class CTutorialInfo {
public:
    virtual ~CTutorialInfo() = default;
    // The first category record of that value, or null.
    const CTutorialInfo_Menu* FindCategory(int32_t category) const;

    std::vector<std::unique_ptr<CTutorialInfo_ItemFilter>> filters;
    std::vector<std::unique_ptr<CTutorialInfo_Menu>> menus;
    std::vector<std::unique_ptr<CTutorialInfo_Item>> items;
    // Save slots shared by two lessons, as "<<<<ERROR>>>> : Same SaveSlot"
    // lines; the lessons keep their slots.
    std::vector<std::string> problems;
};

// Builds the lesson list from the VM's "Table" into out (null first). 0
// without a VM, else 1. A count larger than its array still makes that many
// records (the ones past the array keep their defaults), and the log says so,
// naming `source` (the list's file).
int32_t CTutorialInfo_LoadFromScript(HSQUIRRELVM vm, std::unique_ptr<CTutorialInfo>& out,
                                     const char* source = "the lesson list");
// The texts of an array slot (a null element as ""); anything else adds none.
void CTutorialInfo_ReadTextList(const sqbind::Object& value, std::vector<std::string>& list);
