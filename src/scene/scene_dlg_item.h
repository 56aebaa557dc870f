// Menu and dialog items: a heading, a command, a list of values, a list of
// gauge values or a number, each with its text, help text and id. List items
// hold their entries as items too (an entry's id is its value).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum SceneDlgItemKind : int32_t {
    kDlgItemHeading = -1,
    kDlgItemCommand = 0,
    kDlgItemValueList = 1,
    kDlgItemGaugeList = 2,
    kDlgItemNumber = 3,  // 0 to max, held in currentIndex
};

constexpr uint32_t kDlgItemDefaultColour = 0xFFFFFFFFu;  // -1: the dialog's own colour

struct SceneDlgItem {
    std::string text;
    std::string info;
    int32_t id = 0;
    int32_t kind = kDlgItemCommand;
    uint32_t colour = kDlgItemDefaultColour;
    int32_t enabled = 1;
    int32_t max = 0;
    int32_t gauge = 0;
    int32_t currentIndex = 0;
    std::vector<std::unique_ptr<SceneDlgItem>> entries;

    SceneDlgItem() = default;
    SceneDlgItem(const SceneDlgItem& other) { CopyFrom(other); }
    SceneDlgItem& operator=(const SceneDlgItem& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    // Back to a fresh item.
    void Init() { *this = SceneDlgItem{}; }
    void SetText(const char* newText, const char* newInfo = nullptr);
    // A deep copy, entries included.
    void CopyFrom(const SceneDlgItem& other);
    // Drops the texts and the entries, keeping id, kind and values.
    void FreeParts();
    // FreeParts, then back to a fresh item.
    void Free() { Init(); }
};

class SceneDlgItemList {
public:
    // Appends a copy of the item.
    SceneDlgItem& Push(const SceneDlgItem& item);
    void Clear() { items.clear(); }
    // Clear, and gives back the list's storage.
    void Release() { std::vector<std::unique_ptr<SceneDlgItem>>().swap(items); }
    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    SceneDlgItem* At(int32_t index) const;

    std::vector<std::unique_ptr<SceneDlgItem>> items;
};

// Kinds 0-2: the id of the current entry (0 when the index is out of range);
// a number item: its number; a heading: 0.
int32_t SceneDlgItem_GetValue(const SceneDlgItem& item);
// The current index becomes index when it is within the entries, else 0.
// Returns the entry count.
int32_t SceneDlgItem_SelectIndex(SceneDlgItem& item, int32_t index);
// Kinds 0-2: the current index moves to the first entry with that id
// (unchanged when none has it); a number item takes the value.
void SceneDlgItem_SelectValue(SceneDlgItem& item, int32_t value);

SceneDlgItem* SceneDlgItemList_FindById(const SceneDlgItemList& list, int32_t id);
int32_t SceneDlgItemList_IndexOfId(const SceneDlgItemList& list, int32_t id);
