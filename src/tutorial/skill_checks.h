// Skill checks: the steps of a lesson's goal. Each check answers one
// question about the watched character in the current frame (is it in one
// of the named moves, does it carry a move flag, is a gauge past a value);
// the lesson run calls Check every frame, counts how often it held and
// moves through the lesson's list.
//
// The "type" of a "skill" element picks the class: -1 (or none) Space,
// 0 MvCheck, 1 MvFlagCheck, 2 GaugeCheck, 3 MonitoringMember; any other
// value makes no check.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sqbind/object.h"

enum TutorialSkillType : int32_t {
    kSkillSpace = -1,
    kSkillMvCheck = 0,
    kSkillMvFlagCheck = 1,
    kSkillGaugeCheck = 2,
    kSkillMonitoringMember = 3,
};

constexpr int32_t kSkillMoveFlagWords = 8;

// A side's shared gauge record and side state record as the checks read them.
struct SkillGaugeRecord {
    int32_t active = 0;
    int32_t state = 0;
    int32_t value = 0;
};
struct SkillSideRecord {
    int32_t active = 0;
    int32_t first = 0;
    int32_t second = 0;
};

// What a check reads of the watched character, filled by the lesson run
// from the battle object each frame (side records indexed by side 0 and 1).
struct TutorialSkillSubject {
    int32_t action = 0;
    std::array<uint32_t, kSkillMoveFlagWords> moveFlagWords{};
    int32_t moveFlagValue = 0;
    // The current move's name, then the names of the recent-move buffer.
    const char* const* moveNames = nullptr;
    int32_t moveNameCount = 0;
    int32_t gauge = 0;
    int32_t side = 0;
    std::array<SkillGaugeRecord, 2> sideGauges{};
    std::array<SkillSideRecord, 2> sideStates{};
};

// A code test on one move-flag word: kind 0 none, 1 bits, 2 equal.
struct SkillMoveCode {
    int32_t kind = 0;
    int32_t value = 0;
};

class CTutorialInfo_SkillItem {
public:
    explicit CTutorialInfo_SkillItem(int32_t type) : type(type) {}
    virtual ~CTutorialInfo_SkillItem() = default;
    virtual int32_t Check(const TutorialSkillSubject& subject) const = 0;
    virtual int32_t GetTime() const { return 0; }
    virtual int32_t GetPlayer() const { return -1; }
    virtual int32_t GetMonitorPlayer() const { return 0; }

    std::string text;  // after the "/" key rule; empty when none
    int32_t type;
    int32_t reset = 1;
    int32_t resetX = 0;
    int32_t reset_time = 0;
    int32_t successfuncnum = 0;
};

class CTutoInfoSI_Space : public CTutorialInfo_SkillItem {
public:
    CTutoInfoSI_Space() : CTutorialInfo_SkillItem(kSkillSpace) {}
    int32_t Check(const TutorialSkillSubject&) const override { return 0; }
};

class CTutoInfoSI_MonitoringMember : public CTutorialInfo_SkillItem {
public:
    CTutoInfoSI_MonitoringMember() : CTutorialInfo_SkillItem(kSkillMonitoringMember) {}
    int32_t Check(const TutorialSkillSubject&) const override { return 1; }
    int32_t GetMonitorPlayer() const override { return monitorPlayer; }
    int32_t monitorPlayer = 0;
};

// The fields the three watching checks share.
class CTutoInfoSI_Watch : public CTutorialInfo_SkillItem {
public:
    using CTutorialInfo_SkillItem::CTutorialInfo_SkillItem;
    int32_t GetPlayer() const override { return player; }
    int32_t player = -1;
};

class CTutoInfoSI_GaugeCheck : public CTutoInfoSI_Watch {
public:
    CTutoInfoSI_GaugeCheck() : CTutoInfoSI_Watch(kSkillGaugeCheck) {}
    int32_t Check(const TutorialSkillSubject& subject) const override;
    int32_t gaugetype = 0;
    int32_t checktype = 0;
    int32_t checkvalue = 0;
};

class CTutoInfoSI_MvFlagCheck : public CTutoInfoSI_Watch {
public:
    CTutoInfoSI_MvFlagCheck() : CTutoInfoSI_Watch(kSkillMvFlagCheck) {}
    int32_t Check(const TutorialSkillSubject& subject) const override;
    int32_t GetTime() const override { return time; }
    std::vector<int32_t> mvflags;
    int32_t time = 0;
    int32_t postype = 0;
};

class CTutoInfoSI_MvCheck : public CTutoInfoSI_Watch {
public:
    CTutoInfoSI_MvCheck() : CTutoInfoSI_Watch(kSkillMvCheck) {}
    int32_t Check(const TutorialSkillSubject& subject) const override;
    int32_t CheckMoveFlags(const TutorialSkillSubject& subject) const;
    int32_t GetTime() const override { return time; }
    // The action number at index, -1 when the list is empty.
    int32_t GetPat(size_t index) const { return index < pats.size() ? pats[index] : -1; }
    std::vector<std::string> mvnames;
    std::vector<int32_t> pats;
    int32_t time = 0;
    int32_t postype = 0;
    std::array<SkillMoveCode, kSkillMoveFlagWords> codes{};
    std::array<SkillMoveCode, kSkillMoveFlagWords> ngCodes{};
};

// The check one "skill" element's "type" names, read from the element; null
// for a type outside -1 to 3.
std::unique_ptr<CTutorialInfo_SkillItem> CTutorialInfo_SkillItem_Create(const sqbind::Object& element);
