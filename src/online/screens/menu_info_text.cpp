#include "online/screens/menu_info_text.h"

#include <array>
#include <span>

#include "online/res/menu_info_tables.h"
#include "online/res/resource_record.h"

namespace {

// The file row (block) each menu row of the block kinds reads.
constexpr std::array<int8_t, 8> kRankMatchSettingBlocks = {1, 8, 0, 6, 5, 4, 2, 7};
constexpr std::array<int8_t, 10> kPlayerMatchSearchBlocks = {2, 0, 5, 7, 9, 12, 8, 6, 10, 4};
constexpr std::array<int8_t, 16> kPlayerMatchCreateBlocks = {4, 13, 7, 9, 0, 12, 10, 8, 14, 3, 5, 2, 15, 18, 11, 17};

constexpr int32_t kRootMenuRows = 8;
constexpr int32_t kPlayerMatchRootRows = 3;

const char* OrEmpty(const char* text) { return text ? text : ""; }

// Entry `entry` of the block a menu row maps to; "" outside the map or the
// block's 32 entries.
const char* BlockText(NetMenuInfoId table, std::span<const int8_t> blocks, int32_t row, int32_t entry) {
    if (row < 0 || row >= int32_t(blocks.size())) return "";
    return OrEmpty(NetMenuInfo_Row(table, blocks[size_t(row)]).Cell(entry));
}

// The one text of a file row of a single-column table.
const char* RowText(NetMenuInfoId table, int32_t row, int32_t rows) {
    if (row < 0 || row >= rows) return "";
    return OrEmpty(NetMenuInfo_Row(table, row).Cell(0));
}

// The top menu's rows 5 and 6 show each other's text: the file keeps them
// in the order the menu had before those two rows changed places.
const char* RootMenuText(int32_t row) {
    if (row < 0 || row >= kRootMenuRows) return "";
    const int32_t fileRow = row == 5 ? 6 : row == 6 ? 5 : row;
    return OrEmpty(g_NetMenuRes.Text(kNetRootMenuInfoText, fileRow));
}

}  // namespace

bool NetMenuInfo_IsComment(const char* text) { return text && text[0] == '/' && text[1] == '/'; }

const char* NetMenuInfoText::Get(int32_t row, int32_t entry) const {
    switch (kind) {
    case kNetInfoRootMenu: return RootMenuText(row);
    case kNetInfoRankMatchSetting: return BlockText(kNetRankMatchSettingMenuInfo, kRankMatchSettingBlocks, row, entry);
    case kNetInfoRankMatchSearchMode: return RowText(kNetRankMatchSearchModeInfo, row, kNetMenuInfoRows);
    case kNetInfoPlayerMatchRoot: return RowText(kNetPlayerMatchRootMenuInfo, row, kPlayerMatchRootRows);
    case kNetInfoPlayerMatchSearch:
        return BlockText(kNetPlayerMatchSearchMenuInfo, kPlayerMatchSearchBlocks, row, entry);
    case kNetInfoPlayerMatchCreate:
        return BlockText(kNetPlayerMatchCreateMenuInfo, kPlayerMatchCreateBlocks, row, entry);
    default: return "";
    }
}

const char* NetMenuInfoText::GetLine(int32_t row, int32_t variant) const {
    const char* text = HasText(row) ? Get(row, 0) : Get(row, variant >= -1 && variant < kNetMenuInfoCells - 1 ? variant + 1 : -1);
    return NetMenuInfo_IsComment(text) ? nullptr : text;
}

bool NetMenuInfoText::HasText(int32_t row) const {
    const char* text = Get(row, 0);
    return text[0] != '\0' && !NetMenuInfo_IsComment(text);
}
