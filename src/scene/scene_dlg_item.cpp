/*
 * Copies, selects and looks up menu items that own their entries as nested items. For the list
 * kinds currentIndex is a position in the entries, for a number item it is the number itself, so
 * reading and selecting both branch on kind.
 */
#include "scene/scene_dlg_item.h"

void SceneDlgItem::SetText(const char* newText, const char* newInfo) {
    text = newText ? newText : "";
    info = newInfo ? newInfo : "";
}

void SceneDlgItem::CopyFrom(const SceneDlgItem& other) {
    text = other.text;
    info = other.info;
    id = other.id;
    kind = other.kind;
    colour = other.colour;
    enabled = other.enabled;
    max = other.max;
    gauge = other.gauge;
    currentIndex = other.currentIndex;
    // The other item must not be this one or one of its entries, since clearing would destroy what
    // the loop reads next.
    entries.clear();
    for (const auto& entry : other.entries) entries.push_back(std::make_unique<SceneDlgItem>(*entry));
}

void SceneDlgItem::FreeParts() {
    // currentIndex stays, so a list item reads as value 0 until it gets entries again.
    text.clear();
    info.clear();
    entries.clear();
}

SceneDlgItem& SceneDlgItemList::Push(const SceneDlgItem& item) {
    items.push_back(std::make_unique<SceneDlgItem>(item));
    // Items live on the heap, so this reference survives later pushes, until the item itself is
    // removed.
    return *items.back();
}

SceneDlgItem* SceneDlgItemList::At(int32_t index) const {
    return index >= 0 && index < Count() ? items[index].get() : nullptr;
}

int32_t SceneDlgItem_GetValue(const SceneDlgItem& item) {
    switch (item.kind) {
        case kDlgItemCommand:
        case kDlgItemValueList:
        case kDlgItemGaugeList: {
            const int32_t index = item.currentIndex;
            const bool inside = index >= 0 && index < static_cast<int32_t>(item.entries.size());
            // With entry ids 10, 20 and 30, index 1 gives 20 and index 3 gives 0.
            return inside ? item.entries[index]->id : 0;
        }
        case kDlgItemNumber:
            return item.currentIndex;
        default:
            return 0;
    }
}

int32_t SceneDlgItem_SelectIndex(SceneDlgItem& item, int32_t index) {
    const int32_t count = static_cast<int32_t>(item.entries.size());
    item.currentIndex = index >= 0 && index < count ? index : 0;
    return count;
}

void SceneDlgItem_SelectValue(SceneDlgItem& item, int32_t value) {
    if (item.kind == kDlgItemNumber) {
        // Stored as given; max is not consulted.
        item.currentIndex = value;
        return;
    }
    if (item.kind == kDlgItemHeading) return;
    for (size_t i = 0; i < item.entries.size(); ++i) {
        if (item.entries[i]->id == value) {
            item.currentIndex = static_cast<int32_t>(i);
            return;
        }
    }
}

SceneDlgItem* SceneDlgItemList_FindById(const SceneDlgItemList& list, int32_t id) {
    // An unknown id becomes index -1, which At turns into null.
    return list.At(SceneDlgItemList_IndexOfId(list, id));
}

int32_t SceneDlgItemList_IndexOfId(const SceneDlgItemList& list, int32_t id) {
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list.items[i]->id == id) return i;
    return -1;
}
