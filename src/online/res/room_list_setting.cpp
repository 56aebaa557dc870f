/*
 * Loads a CSV file into groups of text cells and answers lookups by group and entry, turning a
 * group index out of range or a missing cell into an empty result instead of a failure.
 */
#include "online/res/room_list_setting.h"

#include "files/csv_cell_table.h"

NetRoomListSettingTexts g_NetRoomListSettings;

void NetRoomListSettingTexts::Clear() {
    for (NetMenuInfoRow& group : groups_) group.Clear();
    text_.Free();
}

bool NetRoomListSettingTexts::Load(const char* path) {
    Clear();
    if (!text_.Load(path)) return false;
    CsvCellTable table(text_.Data(), text_.Size());
    for (int32_t row = 0; row < kNetRoomListSettingRows; ++row)
        groups_[size_t(row)].Read(table, row, kNetRoomListSettingCells[size_t(row)]);
    return true;
}

const NetMenuInfoRow& NetRoomListSettingTexts::Group(int32_t group) const {
    // One shared row stands in for any index outside 0-13, so the returned reference stays valid
    // after the call.
    static const NetMenuInfoRow kEmpty{};
    return group >= 0 && group < kNetRoomListSettingGroups ? groups_[size_t(group)] : kEmpty;
}

const char* NetRoomListSettingTexts::Text(int32_t group, int32_t entry) const {
    const char* text = Group(group).Cell(entry);
    return text ? text : "";
}

int32_t RoomSetting_MapReverse(int32_t value) { return value >= 1 && value <= 4 ? 5 - value : 0; }
