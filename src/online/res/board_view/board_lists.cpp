/*
 * Turns a player's record into the sorted rows of the board view's tabs. A shared walk over the
 * ordered character table picks the characters and passes on their display order; the builders
 * clear their list, append the rows that qualify and then sort. The opponent list looks its
 * character up in the finished selector, so the selector has to be built first. BoardViewLists
 * keeps the lists and sort keys together and limits a copy of the record before it calls the
 * builders.
 */
#include "online/res/board_view/board_lists.h"

#include <vector>

#include "battle/records/chara_table.h"
#include "sound/se_list_script.h"
#include "sound/sound_effect_manager.h"

namespace {

constexpr int32_t kSortCue = 156;
constexpr int32_t kCharasTab = 1;
constexpr int32_t kOpponentsTab = 2;

// Calls visit(id, displayOrder) for each listed character of the ordered
// list that has an entry in the record.
template <typename Visit>
void ForEachListedChara(Visit visit) {
    const std::vector<int32_t>& order = g_BtlCharaTable.order;
    for (size_t position = 0; position < order.size(); ++position) {
        const int32_t chara = order[position];
        // The range check comes first because the builders index record.entries with this id.
        // Skipped characters still use up their position: with the order 5, 40, 7, character 40 is
        // dropped, and 5 and 7, if listed, get display orders 0 and 2.
        if (chara < 0 || chara >= kBoardCharaIds || !BtlCharaTbl_IsListable(chara)) continue;
        visit(chara, int32_t(position));
    }
}

// Reads the totals slot of the per-opponent counts, so the values cover a character's results as a
// whole.
NetStatValuesEx CharaValues(const BoardCharaEntry& entry) {
    return {entry.value, uint32_t(entry.countA[kBoardTotalsId]), entry.countB[kBoardTotalsId],
            uint32_t(entry.countC[kBoardTotalsId])};
}

}  // namespace

// Wraps after the last key: 0, 1, 2, 3, then 0 again.
int32_t BoardLists_NextCharaSort(int32_t sort) { return (sort + 1) % kBoardCharaSorts; }
int32_t BoardLists_NextOpponentSort(int32_t sort) { return (sort + 1) % kBoardOpponentSorts; }

void BoardLists_BuildCharas(NetStatListEx& list, const BoardRecord& record, int32_t sort) {
    list.ClearFor(record.counters[0], record.counters[2]);
    ForEachListedChara([&](int32_t chara, int32_t order) {
        const BoardCharaEntry& entry = record.entries[chara];
        if (entry.countA[kBoardTotalsId] != 0) list.Append(chara, order, CharaValues(entry), entry.param, entry.nameEntry);
    });
    const BoardCharaEntry& totals = record.entries[kBoardTotalsId];
    // The totals are set even when no character had a count, and stay apart from the appended
    // rows.
    list.SetOwn(CharaValues(totals), totals.param, totals.nameEntry);
    list.Sort(sort);
}

void BoardLists_BuildSelector(NetParamList& list, const BoardRecord& record) {
    list.Clear();
    // No count is tested, so a character without results can still be chosen.
    ForEachListedChara([&](int32_t chara, int32_t order) { list.Append(chara, order, record.entries[chara].param); });
    list.Sort();
}

void BoardLists_BuildOpponents(NetRatioList& list, const BoardRecord& record, const NetParamList& selector,
                               int32_t selected, int32_t sort) {
    list.Clear();
    if (selector.count == 0) return;
    // The row number refers to the sorted selector, whose index1 holds the character id. With
    // three rows, a selected value of 3 or -1 falls back to character 0.
    const int32_t chara = selected >= 0 && selected < selector.count ? selector.entries[size_t(selected)].index1 : 0;
    const BoardCharaEntry& entry = record.entries[chara];
    ForEachListedChara([&](int32_t opponent, int32_t order) {
        if (entry.countA[opponent] != 0)
            list.Append(opponent, order, uint32_t(entry.countA[opponent]), uint32_t(entry.countB[opponent]));
    });
    list.Sort(sort);
}

void BoardLists_BuildCounters(NetStatList& list, const BoardRecord& record, BoardCounterKind kind) {
    // The index starts at 0, so the header's counters 6 and 7 are 5 and 6 here.
    list.ClearFor(record.counters[kind == kBoardCounterD ? 5 : 6]);
    ForEachListedChara([&](int32_t chara, int32_t order) {
        const BoardCharaEntry& entry = record.entries[chara];
        const int32_t count = kind == kBoardCounterD ? entry.countD : entry.countE;
        if (count != 0) list.Append(chara, order, uint32_t(count), entry.param);
    });
    list.Sort();
}

// The record comes by value: the limits change this copy and leave the caller's record as it was
// read.
void BoardViewLists::Build(BoardRecord record, int32_t selected) {
    BoardRecord_ApplyLimits(record);
    BoardLists_BuildCharas(charas, record, charaSort);
    BoardLists_BuildSelector(selector, record);
    BoardLists_BuildOpponents(opponents, record, selector, selected, opponentSort);
    BoardLists_BuildCounters(countersD, record, kBoardCounterD);
    BoardLists_BuildCounters(countersE, record, kBoardCounterE);
}

void BoardViewLists::Select(BoardRecord record, int32_t selected) {
    BoardRecord_ApplyLimits(record);
    BoardLists_BuildSelector(selector, record);
    BoardLists_BuildOpponents(opponents, record, selector, selected, opponentSort);
}

bool BoardViewLists::NextSort(const BoardRecord& record, int32_t tab, int32_t selected) {
    if (tab == kCharasTab && charas.count > 1) {
        // The key moves on before the rebuild, because the builder sorts by it.
        charaSort = BoardLists_NextCharaSort(charaSort);
        BoardRecord limited = record;
        BoardRecord_ApplyLimits(limited);
        BoardLists_BuildCharas(charas, limited, charaSort);
    } else if (tab == kOpponentsTab && opponents.count >= 2) {
        opponentSort = BoardLists_NextOpponentSort(opponentSort);
        Select(record, selected);
    } else {
        return false;
    }
    SoundEffect_GetManager().Play(kNormalSeListName, kSortCue);
    return true;
}
