/*
 * Builds a lesson's skill checks from script elements and answers them against a snapshot of the
 * watched character. The factory picks a reader by the element's type; the reader fills a check
 * object, using defaults for absent slots, and hands over its ownership. After that a check only
 * reads its own fields and the subject it is given, so it keeps no state from frame to frame, and
 * counting or timing is left to the caller.
 */
#include "tutorial/skill_checks.h"

#include <cstdio>
#include <cstring>

#include "tutorial/ex_string_keys.h"
#include "tutorial/lesson_script_values.h"

namespace {
constexpr int32_t kGaugeOwn = 1;
constexpr int32_t kGaugeSideOwn = 10;
constexpr int32_t kGaugeSideOther = 11;
constexpr int32_t kSideStateFirst = 20;
constexpr int32_t kSideStateSecond = 21;
constexpr int32_t kCheckAtLeast = 0;
constexpr int32_t kCheckAtMost = 1;
constexpr int32_t kCheckGaugeActive = 255;
constexpr int32_t kCheckGaugeState = 256;

// Fills the fields the three watching checks have in common. An element without "player" gets -1
// here, while the monitoring check reads the same slot with 0 as its default.
void ReadCommon(const sqbind::Object& element, CTutoInfoSI_Watch& check) {
    check.reset = LessonScript_Int(element, "reset", 1);
    check.resetX = LessonScript_Int(element, "resetX", 0);
    check.reset_time = LessonScript_Int(element, "reset_time", 0);
    check.successfuncnum = LessonScript_Int(element, "successfuncnum", 0);
    check.player = LessonScript_Int(element, "player", -1);
    check.text = ExStringKeys_Resolve(LessonScript_Text(element, "text").c_str());
}

std::string Key(const char* format, int32_t index) {
    // The longest key built here, "ng_mvcode7", has 10 characters, well within the buffer;
    // snprintf would cut a longer one short.
    char key[32];
    std::snprintf(key, sizeof key, format, index);
    return key;
}

// The elements of an array slot, or the slot itself as element 0.
template <class Take>
void ForEachValue(const sqbind::Object& element, const char* key, Take take) {
    const sqbind::Object value = element.GetSlot(key);
    if (LessonScript_IsArray(value)) {
        for (int32_t i = 0; i < LessonScript_Size(value); ++i) take(LessonScript_At(value, i), true);
    } else if (!value.IsNull()) {
        take(value, false);
    }
}

std::unique_ptr<CTutorialInfo_SkillItem> ReadMvCheck(const sqbind::Object& element) {
    auto check = std::make_unique<CTutoInfoSI_MvCheck>();
    ForEachValue(element, "mvname", [&](const sqbind::Object& name, bool) {
        if (name.GetType() == OT_STRING) check->mvnames.emplace_back(name.ToString());
    });
    for (int32_t i = 0; i < kSkillMoveFlagWords; ++i) {
        const std::string ng = Key("ng_mvcode%d", i);
        // Kind 1 makes this a bit test: the check fails when the word shares a bit with the value.
        // An absent key leaves kind 0, no test.
        if (LessonScript_Has(element, ng.c_str())) check->ngCodes[size_t(i)] = {1, LessonScript_Int(element, ng.c_str(), 0)};
    }
    for (int32_t i = 0; i < kSkillMoveFlagWords; ++i) {
        const std::string bits = Key("mvcode%d", i);
        const std::string equal = Key("mvcodeX%d", i);
        // The bit test wins when an element gives both keys for a word; "mvcodeX" is looked at
        // only when "mvcode" is absent.
        if (LessonScript_Has(element, bits.c_str())) {
            check->codes[size_t(i)] = {1, LessonScript_Int(element, bits.c_str(), 0)};
        } else if (LessonScript_Has(element, equal.c_str())) {
            check->codes[size_t(i)] = {2, LessonScript_Int(element, equal.c_str(), 0)};
        }
    }
    ForEachValue(element, "pat", [&](const sqbind::Object& pat, bool inArray) {
        if (inArray) {
            // A null in the list is kept as -1 so that later entries keep their index: 12, null,
            // 30 becomes 12, -1, 30. Check passes over the negative entry.
            check->pats.push_back(pat.IsNull() ? -1 : int32_t(pat.ToInt()));
        } else if (pat.ToInt() >= 0) {
            check->pats.push_back(int32_t(pat.ToInt()));
        }
    });
    check->time = LessonScript_Int(element, "time", 0);
    check->postype = LessonScript_Int(element, "postype", 0);
    ReadCommon(element, *check);
    return check;
}

std::unique_ptr<CTutorialInfo_SkillItem> ReadMvFlagCheck(const sqbind::Object& element) {
    auto check = std::make_unique<CTutoInfoSI_MvFlagCheck>();
    ForEachValue(element, "mvflag", [&](const sqbind::Object& flag, bool) {
        // Zero stands for no flag and is dropped, so it cannot match a character whose flag value
        // is 0.
        if (!flag.IsNull() && flag.ToInt() != 0) check->mvflags.push_back(int32_t(flag.ToInt()));
    });
    check->time = LessonScript_Int(element, "time", 0);
    check->postype = LessonScript_Int(element, "postype", 0);
    ReadCommon(element, *check);
    return check;
}

std::unique_ptr<CTutorialInfo_SkillItem> ReadGaugeCheck(const sqbind::Object& element) {
    auto check = std::make_unique<CTutoInfoSI_GaugeCheck>();
    check->gaugetype = LessonScript_Int(element, "gaugetype", 0);
    check->checktype = LessonScript_Int(element, "checktype", 0);
    check->checkvalue = LessonScript_Int(element, "checkvalue", 0);
    ReadCommon(element, *check);
    return check;
}
}  // namespace

std::unique_ptr<CTutorialInfo_SkillItem> CTutorialInfo_SkillItem_Create(const sqbind::Object& element) {
    // An element without a type, or one that is not a table, falls back to the space item; only an
    // unknown number ends in null, which the caller has to expect.
    switch (LessonScript_Int(element, "type", kSkillSpace)) {
        case kSkillSpace:
            return std::make_unique<CTutoInfoSI_Space>();
        case kSkillMvCheck:
            return ReadMvCheck(element);
        case kSkillMvFlagCheck:
            return ReadMvFlagCheck(element);
        case kSkillGaugeCheck:
            return ReadGaugeCheck(element);
        // The common fields are not read for this type, so reset and the others keep the defaults
        // of the base class.
        case kSkillMonitoringMember: {
            auto check = std::make_unique<CTutoInfoSI_MonitoringMember>();
            check->monitorPlayer = LessonScript_Int(element, "player", 0);
            return check;
        }
        default:
            return nullptr;
    }
}

// All eight words must pass, each against its wanted code and its forbidden one; the first failure
// decides.
int32_t CTutoInfoSI_MvCheck::CheckMoveFlags(const TutorialSkillSubject& subject) const {
    for (size_t i = 0; i < size_t(kSkillMoveFlagWords); ++i) {
        const uint32_t word = subject.moveFlagWords[i];
        const SkillMoveCode& code = codes[i];
        // One shared bit is enough: value 6 passes on word 4, since 4 & 6 is 4, but fails on word
        // 8. A present code of 0 shares no bit with any word and so always fails.
        if (code.kind == 1 && (word & uint32_t(code.value)) == 0) return 0;
        if (code.kind == 2 && word != uint32_t(code.value)) return 0;
        const SkillMoveCode& ng = ngCodes[i];
        // A forbidden value of 0 counts as no test, whatever its kind.
        if (ng.value == 0) continue;
        if (ng.kind == 1 && (word & uint32_t(ng.value)) != 0) return 0;
        if (ng.kind == 2 && word == uint32_t(ng.value)) return 0;
    }
    return 1;
}

// Holds when an action number or a move name matches and the flag words pass too. The codes only
// narrow such a match: with both lists empty the check never holds.
int32_t CTutoInfoSI_MvCheck::Check(const TutorialSkillSubject& subject) const {
    for (const int32_t pat : pats) {
        if (pat >= 0 && pat == subject.action && CheckMoveFlags(subject)) return 1;
    }
    if (mvnames.empty()) return 0;
    for (const std::string& name : mvnames) {
        for (int32_t i = 0; i < subject.moveNameCount; ++i) {
            const char* current = subject.moveNames[i];
            // Null entries in the subject's name list are skipped, because comparing a string with
            // a null pointer is undefined.
            if (current && name == current && CheckMoveFlags(subject)) return 1;
        }
    }
    return 0;
}

int32_t CTutoInfoSI_MvFlagCheck::Check(const TutorialSkillSubject& subject) const {
    for (const int32_t flag : mvflags) {
        if (flag != 0 && flag == subject.moveFlagValue) return 1;
    }
    return 0;
}

int32_t CTutoInfoSI_GaugeCheck::Check(const TutorialSkillSubject& subject) const {
    // Any side other than 1 is read as 0, which keeps the index and its opposite, 1 - ownSide,
    // inside the two-element arrays.
    const size_t ownSide = subject.side == 1 ? 1 : 0;
    int32_t value = 0;
    switch (gaugetype) {
        case kGaugeOwn:
            value = subject.gauge;
            break;
        case kGaugeSideOwn:
        case kGaugeSideOther: {
            // For side 1, gauge type 10 reads record 1 and type 11 reads record 0.
            const SkillGaugeRecord& record = subject.sideGauges[gaugetype == kGaugeSideOwn ? ownSide : 1 - ownSide];
            // These two check types ask about the record itself and ignore checkvalue. They exist
            // only for the side gauges; with another gauge type they reach the final return and
            // give 0.
            if (checktype == kCheckGaugeActive) return record.active ? 1 : 0;
            if (checktype == kCheckGaugeState) return record.state == 1 ? 1 : 0;
            value = record.value;
            break;
        }
        case kSideStateFirst:
        case kSideStateSecond: {
            const SkillSideRecord& record = subject.sideStates[ownSide];
            // An inactive record is still compared, as value 0: "at most 5" holds then, "at least
            // 1" does not.
            if (record.active) value = gaugetype == kSideStateFirst ? record.first : record.second;
            break;
        }
        default:
            return 0;
    }
    if (checktype == kCheckAtLeast) return value >= checkvalue ? 1 : 0;
    if (checktype == kCheckAtMost) return value <= checkvalue ? 1 : 0;
    return 0;
}
