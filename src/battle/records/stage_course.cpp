/*
 * Turns a course script that has already run in a Squirrel VM into the stage table of a battle
 * record. BtlStageTable_Build finds the table for the course kind, LoadCourse parses it into a
 * CourseFile in which -1 marks an open value, and FillOpponents and FillBackgrounds draw the open
 * opponents and backgrounds before the list is copied into the record. Two more functions work on
 * a record that has its table: one draws entry 0 anew, the other rotates the entries before the
 * last. The draws share SyncRand_Next, so adding or reordering calls shifts the draws that follow.
 */
#include "battle/records/stage_course.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/records/chara_table.h"
#include "battle/records/player_record.h"
#include "chara/state/battle_flow_state.h"
#include "files/ascii_case.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sound/sync_rand.h"
#include "sqbind/sqbind.h"
#include "stage/stage_list.h"

namespace {

using sqbind::Object;

constexpr int32_t kCourseListMax = 100;
// Both candidate ranges include their last value: characters 0 to 70 and stages 1 to 70.
constexpr int32_t kCandidateCharaLast = 70;
constexpr int32_t kCandidateStageFirst = 1;
constexpr int32_t kCandidateStageLast = 70;
constexpr int32_t kStageWhenNoCandidate = 1;
constexpr uint32_t kTalkColourOpaque = 0xFF000000u;

// Values never to draw; -1 and values already listed are not added twice.
struct ExclusionList {
    std::vector<int32_t> values;
    void Add(int32_t value) {
        if (value == -1 || Has(value) || int32_t(values.size()) >= kCourseListMax) return;
        values.push_back(value);
    }
    bool Has(int32_t value) const { return std::find(values.begin(), values.end(), value) != values.end(); }
};

// The course as the file gives it, before the open values are drawn.
struct CourseFile {
    std::vector<BtlStageEntry> stages;
    std::vector<int32_t> invalidCharas;
};

// A missing key and a value of an unusable type both end as -1. For the opponent this means open,
// to be drawn later.
int32_t ReadCharaSlot(const Object& table, const char* key) {
    const Object slot = table.GetSlot(key);
    return slot.IsNull() ? -1 : BtlStageTable_ReadChara(slot);
}

// Each talk colour channel as read, -1 when missing; no channel given
// leaves the colour 0.
int32_t ReadTalkColour(const Object& table) {
    const int32_t r = Sqrat_GetIntSlot(table, "talkR", -1);
    const int32_t g = Sqrat_GetIntSlot(table, "talkG", -1);
    const int32_t b = Sqrat_GetIntSlot(table, "talkB", -1);
    if (r == -1 && g == -1 && b == -1) return 0;
    // Channels 255, 128 and 0 give 0xFFFF8000. A given black is 0xFF000000, so it stays distinct
    // from the 0 of a stage without a talk colour.
    return int32_t(kTalkColourOpaque | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
}

BtlStageEntry ReadStage(const Object& table, int32_t position) {
    BtlStageEntry stage;
    // The number shown counts from 1, the table position from 0. Among the fields below, only
    // opponent and background are drawn later when they are -1; the others keep it.
    stage.number = position + 1;
    stage.background = Sqrat_GetIntSlot(table, "bg", -1);
    stage.music = Sqrat_GetIntSlot(table, "bgm", -1);
    stage.opponent = ReadCharaSlot(table, "enemy");
    stage.shownOpponent = ReadCharaSlot(table, "view_enemy");
    stage.boss = Sqrat_GetIntSlot(table, "boss", 0);
    stage.hidden = Sqrat_GetIntSlot(table, "kakusi", 0);
    stage.winDemo = Sqrat_GetIntSlot(table, "windemo", 1);
    stage.color = Sqrat_GetIntSlot(table, "color", -1);
    stage.demo = ReadCharaSlot(table, "demo");
    stage.opponentType = Sqrat_GetIntSlot(table, "enemy_type", -1);
    stage.talkColor = ReadTalkColour(table);
    stage.shownBackground = Sqrat_GetIntSlot(table, "view_bg", -1);
    return stage;
}

// Both lists must be arrays; anything past 100 elements is left unread.
bool LoadCourse(const Object& list, CourseFile& course) {
    const Object invalid = list.GetSlot("InvalidCharaList");
    const Object stages = list.GetSlot("StageTable");
    if (invalid.GetType() != OT_ARRAY || stages.GetType() != OT_ARRAY) return false;
    SqArray_ForEach(invalid, [&](int32_t i, const Object& value) {
        const int32_t chara = BtlStageTable_ReadChara(value);
        if (i < kCourseListMax && chara != -1) course.invalidCharas.push_back(chara);
    });
    SqArray_ForEach(stages, [&](int32_t i, const Object& stage) {
        if (i < kCourseListMax) course.stages.push_back(ReadStage(stage, i));
    });
    return true;
}

// Candidates drawn without repeating: a draw starts at a random position and
// takes the next one not used yet.
struct CandidateList {
    std::vector<int32_t> values;
    // Runs parallel to values, index for index, so both must grow together as in Add.
    std::vector<uint8_t> used;

    void Add(int32_t value) {
        values.push_back(value);
        used.push_back(0);
    }
    void ClearUsed() { std::fill(used.begin(), used.end(), uint8_t(0)); }
    // -1 when every candidate is used or there is none.
    int32_t Draw() {
        const int32_t count = int32_t(values.size());
        if (count == 0) return -1;
        // With values 3, 7, 9, where 9 is used, and start 2, the walk passes 9, wraps round and
        // returns 3.
        const int32_t start = SyncRand_Next(count);
        for (int32_t step = 0; step < count; ++step) {
            const int32_t i = (start + step) % count;
            if (used[size_t(i)]) continue;
            used[size_t(i)] = 1;
            return values[size_t(i)];
        }
        return -1;
    }
    // A candidate not used yet, chosen at random among those; the pool starts
    // over once every one was used.
    int32_t Pick(int32_t none) {
        if (values.empty()) return none;
        // Without this restart the list of unused candidates could be empty, and there would be
        // nothing to index below.
        if (std::all_of(used.begin(), used.end(), [](uint8_t u) { return u != 0; })) ClearUsed();
        // One random number among the unused indices gives each the same chance, whereas the walk
        // in Draw favours a candidate that follows used ones.
        std::vector<size_t> unused;
        for (size_t i = 0; i < values.size(); ++i)
            if (!used[i]) unused.push_back(i);
        const size_t chosen = unused[size_t(SyncRand_Next(int32_t(unused.size())))];
        used[chosen] = 1;
        return values[chosen];
    }
};

CandidateList CollectCharas(const ExclusionList& excluded) {
    CandidateList list;
    for (int32_t chara = 0; chara <= kCandidateCharaLast; ++chara)
        if (BtlCharaTbl_IsRandomSelectable(chara) && !excluded.Has(chara)) list.Add(chara);
    return list;
}

CandidateList CollectStages(const ExclusionList& excluded) {
    CandidateList list;
    for (int32_t stage = kCandidateStageFirst; stage <= kCandidateStageLast; ++stage)
        if (BtlBg_IsRandomEligible(stage) && !excluded.Has(stage)) list.Add(stage);
    return list;
}

// Open opponents take candidates until none is left; the next open one is
// the mirror match, after which the pool starts over.
void FillOpponents(CourseFile& course, int32_t kind, int32_t playerChara) {
    // Opponents fixed by the file and its invalid characters stay out of the draw, so a drawn
    // opponent never repeats a fixed one while candidates last. Open stages add nothing, as -1 is
    // ignored.
    ExclusionList excluded;
    for (const BtlStageEntry& stage : course.stages) excluded.Add(stage.opponent);
    for (int32_t chara : course.invalidCharas) excluded.Add(chara);
    const bool ownCharaDrawn = kind == 1 || kind == 2;  // score and time attack
    // In the other courses the player's own character is met only as the mirror match or when no
    // candidate exists, unless the file fixes it.
    if (!ownCharaDrawn) excluded.Add(playerChara);
    CandidateList candidates = CollectCharas(excluded);
    bool mirrored = false;
    for (BtlStageEntry& stage : course.stages) {
        if (stage.opponent != -1) continue;
        int32_t drawn = candidates.Draw();
        // With candidates 3 and 7, player 5 and six open stages, a possible result is 7, 3, 5, 3,
        // 7, 5: the pool, the mirror, then the pool again. With no candidates at all, the player's
        // character fills each open stage.
        if (drawn == -1 && !mirrored) {
            mirrored = true;
            drawn = playerChara;
        } else if (drawn == -1) {
            candidates.ClearUsed();
            mirrored = false;
            drawn = candidates.Draw();
            if (drawn == -1) drawn = playerChara;
        }
        stage.opponent = drawn;
    }
}

// Open backgrounds take stages at random; two open ones in a row get one
// more pick when the first lands on the previous stage.
void FillBackgrounds(CourseFile& course) {
    ExclusionList excluded;
    for (const BtlStageEntry& stage : course.stages) excluded.Add(stage.background);
    CandidateList candidates = CollectStages(excluded);
    bool previousOpen = false;
    for (size_t i = 0; i < course.stages.size(); ++i) {
        BtlStageEntry& stage = course.stages[i];
        const bool open = stage.background == -1;
        if (open) {
            int32_t picked = candidates.Pick(kStageWhenNoCandidate);
            // Only an open neighbour can match, as fixed backgrounds are not in the pool. A repeat
            // comes just after the pool has started over, and the first pick has by then marked
            // that stage used, so with two or more candidates the second pick differs.
            if (i > 0 && candidates.values.size() >= 2 && previousOpen &&
                picked == course.stages[i - 1].background)
                picked = candidates.Pick(kStageWhenNoCandidate);
            stage.background = picked;
        }
        previousOpen = open;
    }
}

void ClearTable(BTL_PLAYER_RECORD& record) {
    record.stageTableLoaded = 0;
    record.stageCount = 0;
}

}  // namespace

// Kinds 6 and 7 share their names, so the course word alone chooses among the boss-rush tables,
// and an unlisted word gets the plain one. An unknown kind gives null, which BtlStageTable_Build
// refuses.
const char* BtlStageTable_SlotName(int32_t kind) {
    // The course word picks the arcade route's variant and the boss-rush
    // course of the special courses.
    const int32_t variant = g_BtlModeInfo.courseWord;
    switch (kind) {
    case 0:
    case 3:
    case 4: return variant == 1 ? "Stage01_Table" : "Stage_Table";
    case 1: return "ScoreAttack_Table";
    case 2: return "TimeAttack_Table";
    case 5: return "CsStory_Table";
    case 6:
    case 7:
        switch (variant) {
        case 1: return "BossRush01_Table";
        case 2: return "BossRush02_Table";
        case 3: return "BossRush03_Table";
        default: return "BossRush_Table";
        }
    default: return nullptr;
    }
}

// The file may give a character by number or by name. A number is passed on without a check
// against the character table, a float is converted to an integer, and a name is lower-cased
// before the lookup. Other types give -1.
int32_t BtlStageTable_ReadChara(const Object& value) {
    if (value.GetType() == OT_INTEGER || value.GetType() == OT_FLOAT) return int32_t(value.ToInt());
    if (value.GetType() != OT_STRING) return -1;
    return BtlCharaTbl_FindByName(LowerAscii(value.ToString()).c_str());
}

// The course script must have run in vm before this call, because the table is looked up among its
// globals. Only element 0 of List is used. The course is parsed and filled in a local CourseFile,
// so each refusal leaves the record with count and flag at 0.
int32_t BtlStageTable_Build(BTL_PLAYER_RECORD& record, int32_t kind, CSquirrel& vm, int32_t playerChara,
                            std::string* problem) {
    ClearTable(record);
    const auto refuse = [&](std::string why) {
        if (problem) *problem = std::move(why);
        return 0;
    };
    const char* slotName = BtlStageTable_SlotName(kind);
    if (!slotName) return refuse("course kind " + std::to_string(kind) + " does not exist");
    const Object slot = sqbind::RootTable(vm.GetVM()).GetSlot(slotName);
    if (slot.GetType() != OT_TABLE) return refuse(std::string("it holds no table ") + slotName);
    const Object lists = slot.GetSlot("List");
    Object list;
    if (lists.GetType() != OT_ARRAY || !SQ_ObjectArray(lists).GetAt(list, 0))
        return refuse(std::string(slotName) + " holds no List with a course in it");
    // A course without a stage would leave the run nowhere to go: it counts
    // as not read.
    CourseFile course;
    if (!LoadCourse(list, course))
        return refuse(std::string(slotName) + "'s course lacks the arrays InvalidCharaList and StageTable");
    if (course.stages.empty()) return refuse(std::string(slotName) + "'s StageTable holds no stage");
    FillOpponents(course, kind, playerChara);
    FillBackgrounds(course);
    std::copy(course.stages.begin(), course.stages.end(), record.stageTable);
    record.stageCount = int32_t(course.stages.size());
    record.stageTableLoaded = 1;
    return 1;
}

void BtlStageTable_RefillFirstOpponent(BTL_PLAYER_RECORD& record, bool avoidPrevious) {
    if (record.stageCount < 1) return;
    BtlStageEntry& first = record.stageTable[0];
    // Read before the reset below clears the entry. -1 matches no character, so without
    // avoidPrevious nothing is held back.
    const int32_t excluded = avoidPrevious ? first.opponent : -1;
    BtlStageEntry_Reset(first);
    std::vector<int32_t> candidates;
    for (int32_t chara = 0; chara < int32_t(g_BtlCharaTable.entries.size()); ++chara)
        if (chara != excluded && BtlCharaTbl_IsRandomSelectable(chara)) candidates.push_back(chara);
    // With no candidate the opponent becomes character 0, even if that was the one to avoid.
    first.opponent = candidates.empty() ? 0 : candidates[size_t(SyncRand_Next(int32_t(candidates.size())))];
}

void BtlStageTable_Rotate(BTL_PLAYER_RECORD& record, int32_t start) {
    const int32_t count = std::min(record.stageCount, kBtlStageTableSize);
    if (count <= 1 || start < 0 || start >= count) return;
    const int32_t n = count - 1;
    // n leaves out the last entry. A start on that entry, or a single entry before it, changes
    // nothing.
    if (n <= 1 || start >= n) return;
    BtlStageEntry rotated[kBtlStageTableSize];
    // Built in a second array, because rotating in place would overwrite entries still to be read.
    // Entries A B C D E with start 1 become B C D A E.
    for (int32_t i = 0; i < n; ++i) rotated[i] = record.stageTable[(start + i) % n];
    std::copy(rotated, rotated + n, record.stageTable);
}
