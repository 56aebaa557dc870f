/*
 * Turns the root table a lesson script leaves behind into owned records for lessons, menu
 * categories and filters. The loader builds the whole set aside and hands it over at the end; each
 * array goes through the same steps of clamping its count, logging a shortfall and filling one
 * record per index. Save slots are settled once the lessons are read, since numbering and the
 * clash check need the full list. Positions matter throughout: a missing element still takes up
 * its index, so lessons and their checks stay in line with tables kept elsewhere by index.
 */
#include "tutorial/lesson_info.h"

#include <algorithm>

#include "platform/os/log.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/lesson_script_values.h"

namespace {
std::string KeyedText(const sqbind::Object& table, const char* key) {
    return ExStringKeys_Resolve(LessonScript_Text(table, key).c_str());
}

// A count slot held to 0..limit.
int32_t Count(const sqbind::Object& table, const char* key, int32_t limit) {
    // A missing count reads as 0, so an array without its count gives no records; a negative count
    // is raised to 0.
    return std::clamp(LessonScript_Int(table, key, 0), 0, limit);
}

std::string WithLineBreaks(std::string text) {
    // Looks for the two characters backslash and n and puts one line break in their place. The
    // next search starts just after the break, so the loop moves forward each time.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    return text;
}

// Pairs a script key with the member it fills, so a new integer slot needs only a line in the
// table below. The bool and the texts are read separately.
struct IntField {
    const char* key;
    int32_t CTutorialInfo_Item::*field;
};

// The integer slots read with their defaults when a lesson is read.
const IntField kLessonInts[] = {
    {"titlechara", &CTutorialInfo_Item::titlechara},
    {"category", &CTutorialInfo_Item::category},
    {"itemtype", &CTutorialInfo_Item::itemtype},
    {"filter", &CTutorialInfo_Item::filter},
    {"endtype", &CTutorialInfo_Item::endtype},
    {"player", &CTutorialInfo_Item::player},
    {"enemy", &CTutorialInfo_Item::enemy},
    {"startpos", &CTutorialInfo_Item::startpos},
    {"hptype", &CTutorialInfo_Item::hptype},
    {"exstype", &CTutorialInfo_Item::exstype},
    {"tugtype", &CTutorialInfo_Item::tugtype},
    {"enemytype", &CTutorialInfo_Item::enemytype},
    {"enemyguard", &CTutorialInfo_Item::enemyguard},
    {"reversal_bound", &CTutorialInfo_Item::reversal_bound},
    {"reversal_down", &CTutorialInfo_Item::reversal_down},
    {"counterhit", &CTutorialInfo_Item::counterhit},
    {"startdistance", &CTutorialInfo_Item::startdistance},
    {"fightcall", &CTutorialInfo_Item::fightcall},
    {"tsvalue", &CTutorialInfo_Item::tsvalue},
    {"starttug_p", &CTutorialInfo_Item::starttug_p},
    {"starttug_e", &CTutorialInfo_Item::starttug_e},
    {"starttagpos", &CTutorialInfo_Item::starttagpos},
    {"saveslot", &CTutorialInfo_Item::saveslot},
    {"recover_air", &CTutorialInfo_Item::recover_air},
    {"recover_ground", &CTutorialInfo_Item::recover_ground},
    {"recover_emergency", &CTutorialInfo_Item::recover_emergency},
};

// Gives lessons without a slot the numbers 0, 1, 2 and so on in list order, without stepping
// around slots the script chose. Slots -1, 0, -1 become 0, 0, 1, and the first two are then
// reported as the same.
void NumberSaveSlots(CTutorialInfo& info) {
    int32_t next = 0;
    for (const auto& item : info.items) {
        if (item->saveslot < 0) item->saveslot = next++;
    }
    for (size_t i = 0; i < info.items.size(); ++i) {
        // Compares each pair once, so three lessons on one slot give three lines.
        for (size_t j = i + 1; j < info.items.size(); ++j) {
            if (info.items[i]->saveslot != info.items[j]->saveslot) continue;
            info.problems.push_back("\n<<<<ERROR>>>> : Same SaveSlot " + std::to_string(info.items[i]->saveslot) +
                                    " : Array[" + std::to_string(i) + "][" + std::to_string(j) + "]");
        }
    }
}

// A count that promises more records than its array holds: the records past
// the array are made with their defaults, and whoever wrote the list hears of
// it.
void NoteShortArray(const char* source, const char* countKey, int32_t count, const sqbind::Object& array) {
    const int32_t held = LessonScript_Size(array);
    // An array longer than its count is not reported; the extra elements are simply not read.
    if (count <= held) return;
    Log_Line("tutorial: %s: %s says %d but the array holds %d; the %d past it keep their defaults", source, countKey,
             count, held, count - held);
}

// Records 0..count-1 of one kind, each filled from its element when present.
template <class Record, class Fill>
void ReadRecords(const sqbind::Object& array, int32_t count, std::vector<std::unique_ptr<Record>>& out, Fill fill) {
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<Record>();
        const sqbind::Object element = LessonScript_At(array, i);
        // A null element skips the fill but the record is still added, which keeps record i
        // matched to element i.
        if (!element.IsNull()) fill(element, *record);
        out.push_back(std::move(record));
    }
}
}  // namespace

// Appends without clearing, so the caller passes an empty list if it wants just these texts.
void CTutorialInfo_ReadTextList(const sqbind::Object& value, std::vector<std::string>& list) {
    for (int32_t i = 0; i < LessonScript_Size(value); ++i) {
        const sqbind::Object element = LessonScript_At(value, i);
        // An element of another type, such as a number, also becomes an empty text, so that later
        // entries keep their index.
        list.emplace_back(element.GetType() == OT_STRING ? element.ToString() : "");
    }
}

void CTutorialInfo_ItemFilter::Read(const sqbind::Object& table) {
    filter = LessonScript_Int(table, "filter", 0);
    titlechara = LessonScript_Int(table, "titlechara", 0);
    title = KeyedText(table, "title");
    explanation = KeyedText(table, "explanation");
    // The key is resolved first, so breaks written inside the looked-up text are converted as
    // well.
    compmessage = WithLineBreaks(KeyedText(table, "compmessage"));
}

// Meant for a freshly made record: the checks and the failure texts are appended, not replaced.
void CTutorialInfo_Item::Read(const sqbind::Object& table) {
    // The member's present value is the default, so a missing slot leaves enemy at 1 and saveslot
    // at -1, the value that asks for automatic numbering.
    for (const IntField& field : kLessonInts) this->*field.field = LessonScript_Int(table, field.key, this->*field.field);
    ko = LessonScript_Int(table, "ko", 0) != 0;
    title = KeyedText(table, "title");
    explanation = KeyedText(table, "explanation");
    const std::string id = LessonScript_Text(table, "stringID");
    // An id of 31 characters is kept; one of 32 is dropped whole rather than cut, leaving stringID
    // as it was.
    if (id.size() < kTutorialStringIdMax) stringID = id;
    const sqbind::Object skillArray = table.GetSlot("skill");
    // Without a skill array, viewtype and skilltype are not read either and stay at their
    // defaults.
    if (LessonScript_IsArray(skillArray)) {
        const int32_t count = Count(table, "skillcount", kTutorialSkillMax);
        viewtype = LessonScript_Int(table, "viewtype", 0);
        skilltype = LessonScript_Int(table, "skilltype", 0);
        for (int32_t i = 0; i < count; ++i) {
            const sqbind::Object element = LessonScript_At(skillArray, i);
            // A null is stored for a missing element so the index of each later check still
            // matches its step.
            skills.push_back(element.IsNull() ? nullptr : CTutorialInfo_SkillItem_Create(element));
        }
    }
    failedtype = LessonScript_Int(table, "failedtype", 0);
    failed_time = LessonScript_Int(table, "failed_time", 0);
    CTutorialInfo_ReadTextList(table.GetSlot("failed_damage"), failed_damage);
    CTutorialInfo_ReadTextList(table.GetSlot("failed_guard"), failed_guard);
    CTutorialInfo_ReadTextList(table.GetSlot("failed_guarded"), failed_guarded);
    CTutorialInfo_ReadTextList(table.GetSlot("failed_mv"), failed_mv);
    CTutorialInfo_ReadTextList(table.GetSlot("failed_exceptmv"), failed_exceptmv);
}

// The pointer is borrowed from this lesson. Null can also come back for an index in range whose
// check could not be made, so callers test it either way.
const CTutorialInfo_SkillItem* CTutorialInfo_Item::GetSkill(size_t index) const {
    return index < skills.size() ? skills[index].get() : nullptr;
}

const CTutorialInfo_Menu* CTutorialInfo::FindCategory(int32_t category) const {
    for (const auto& menu : menus) {
        if (menu->category == category) return menu.get();
    }
    return nullptr;
}

// The old list is gone as soon as this is called, even when there is no VM, so pointers into it
// must be dropped beforehand.
int32_t CTutorialInfo_LoadFromScript(HSQUIRRELVM vm, std::unique_ptr<CTutorialInfo>& out, const char* source) {
    out.reset();
    if (!vm) return 0;
    auto info = std::make_unique<CTutorialInfo>();
    const sqbind::Object table = LessonScript_RootSlot(vm, "Table");
    const sqbind::Object list = table.GetSlot("list");
    if (LessonScript_IsArray(list)) {
        const int32_t count = Count(table, "listcount", kTutorialSaveSlots);
        NoteShortArray(source, "listcount", count, list);
        ReadRecords(list, count, info->items,
                    [](const sqbind::Object& element, CTutorialInfo_Item& item) { item.Read(element); });
    }
    // Has to follow the reading of the lessons, and runs on an empty list when the script has no
    // lesson array.
    NumberSaveSlots(*info);
    const sqbind::Object menu = table.GetSlot("menu");
    // Menus and filters are optional; a script without the array leaves the vector empty and the
    // load still returns 1.
    if (LessonScript_IsArray(menu)) {
        const int32_t count = Count(table, "menucount", kTutorialSaveSlots);
        NoteShortArray(source, "menucount", count, menu);
        ReadRecords(menu, count, info->menus, [](const sqbind::Object& element, CTutorialInfo_Menu& record) {
            record.title = KeyedText(element, "title");
            record.explanation = KeyedText(element, "explanation");
            record.category = LessonScript_Int(element, "category", 0);
        });
    }
    const sqbind::Object filter = table.GetSlot("filter");
    if (LessonScript_IsArray(filter)) {
        const int32_t count = Count(table, "filtercount", kTutorialSaveSlots);
        NoteShortArray(source, "filtercount", count, filter);
        ReadRecords(filter, count, info->filters,
                    [](const sqbind::Object& element, CTutorialInfo_ItemFilter& record) { record.Read(element); });
    }
    out = std::move(info);
    return 1;
}
