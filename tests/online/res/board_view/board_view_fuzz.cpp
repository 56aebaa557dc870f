// Fills a player's board record with arbitrary bytes, applies the readers'
// limits and builds every list with every sort and every selector row, alone
// and as the view's lists with their sort key pressed, then runs the view
// over the record and draws every tab's page into the draw list, over a
// character table that also lists ids the record has no entry for. Nothing
// may read or write out of bounds; every row must name an id below 29.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "battle/records/chara_table.h"
#include "gfx/draw_list.h"
#include "online/res/board_view/board_lists.h"
#include "online/res/board_view/board_view.h"

namespace {

// Every entry names a character the record has an entry for.
template <class List>
void CheckIds(const List& list) {
    for (int32_t i = 0; i < list.count; ++i)
        if (list.entries[size_t(i)].index1 < 0 || list.entries[size_t(i)].index1 >= kBoardCharaIds) std::abort();
}

void SetTable() {
    static const bool set = [] {
        BtlCharaTbl_Reset();
        g_BtlCharaTable.entries.resize(64);
        for (int32_t chara = 63; chara >= 0; --chara) {
            g_BtlCharaTable.entries[size_t(chara)].live = 1;
            g_BtlCharaTable.entries[size_t(chara)].index = chara;
            g_BtlCharaTable.order.push_back(chara);
        }
        return true;
    }();
    (void)set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static_assert(std::is_trivially_copyable_v<BoardRecord>);
    SetTable();
    BoardRecord record;
    std::memcpy(static_cast<void*>(&record), data, size < sizeof record ? size : sizeof record);
    BoardRecord_ApplyLimits(record);
    if (std::strlen(record.name) >= sizeof record.name || std::strlen(record.comment) >= sizeof record.comment)
        std::abort();
    if (BoardRecord_ProfilePicture(record) >= 32) std::abort();
    for (int32_t sort = 0; sort < kBoardCharaSorts; ++sort) {
        NetStatListEx charas;
        BoardLists_BuildCharas(charas, record, sort);
        CheckIds(charas);
        if (charas.own.index1 != kBoardTotalsId) std::abort();
    }
    NetParamList selector;
    BoardLists_BuildSelector(selector, record);
    CheckIds(selector);
    for (int32_t selected = -1; selected <= selector.count; ++selected)
        for (int32_t sort = 0; sort < kBoardOpponentSorts; ++sort) {
            NetRatioList opponents;
            BoardLists_BuildOpponents(opponents, record, selector, selected, sort);
            CheckIds(opponents);
        }
    // The view's lists together, every sort key of both sorted tabs pressed
    // through its cycle.
    BoardViewLists lists;
    lists.Build(record, 0);
    for (int32_t press = 0; press < kBoardCharaSorts; ++press) {
        lists.NextSort(record, 1, 0);
        lists.NextSort(record, 2, 0);
        CheckIds(lists.charas);
        CheckIds(lists.opponents);
    }
    for (BoardCounterKind kind : {kBoardCounterD, kBoardCounterE}) {
        NetStatList counters;
        BoardLists_BuildCounters(counters, record, kind);
        CheckIds(counters);
    }
    // The view reads the raw record itself, limits and all.
    BoardRecord raw;
    std::memcpy(static_cast<void*>(&raw), data, size < sizeof raw ? size : sizeof raw);
    raw.status = kBoardRecordReady;
    NetBoardView view;
    view.Start(2, &raw);
    view.state = kNetBoardViewWaiting;
    view.Update();
    for (int32_t tab = 0; tab < kNetBoardTabs; ++tab) {
        view.state = kNetBoardViewTabs;
        view.tabCursor.top = tab;
        view.tabCursor.row = 0;
        view.Draw(true);
        DrawList_Reset(nullptr);
    }
    view.Reset();
    return 0;
}
