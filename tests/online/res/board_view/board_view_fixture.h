// A small character table for the board view's lists: the given ids live and
// listed in the given display order (ids past the record's 29 entries
// included), and a record whose texts, counts and ids a test sets.
#pragma once
#include <initializer_list>

#include "battle/records/chara_table.h"
#include "online/res/board_view/board_record.h"

class BoardCharaTable {
public:
    explicit BoardCharaTable(std::initializer_list<int32_t> order) {
        BtlCharaTbl_Reset();
        for (int32_t chara : order) {
            if (size_t(chara) >= g_BtlCharaTable.entries.size()) g_BtlCharaTable.entries.resize(size_t(chara) + 1);
            BtlCharaEntry& entry = g_BtlCharaTable.entries[size_t(chara)];
            entry.live = 1;
            entry.index = chara;
            g_BtlCharaTable.order.push_back(chara);
        }
    }
    ~BoardCharaTable() { BtlCharaTbl_Reset(); }
    BoardCharaTable(const BoardCharaTable&) = delete;
    BoardCharaTable& operator=(const BoardCharaTable&) = delete;

    // The character stays in the order list but is hidden and unselectable.
    static void Unlist(int32_t chara) {
        g_BtlCharaTable.entries[size_t(chara)].hide = 1;
        g_BtlCharaTable.entries[size_t(chara)].unselectable = 1;
    }
};
