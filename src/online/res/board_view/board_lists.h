// The statistic lists the board view builds from a player's record: the
// characters played (tab 1, with the totals row as the list's own entry),
// one character's results against each opponent (tab 2) with its character
// selector, and the two per-character counters (tabs 3 and 4). The
// characters considered are the character table's ordered list, in order
// (a character's position there is its display order), that are listed; ids
// of 29 and above have no entry in the record and are skipped.
#pragma once
#include <cstddef>  // stat_lists.h uses size_t without including it
#include <cstdint>

#include "online/dialogs/stat_lists.h"
#include "online/res/board_view/board_record.h"

// Tab 1's sort keys, cycled by the sort key in this order: the entry's
// value, count A, the result text's rate and count C (NetStatListEx's kinds).
constexpr int32_t kBoardCharaSorts = 4;
// Tab 2's sort keys: count A, count B and the rate B / A (NetRatioList's kinds).
constexpr int32_t kBoardOpponentSorts = 3;

// The record with its limits applied (BoardRecord_ApplyLimits) in each.
// Tab 1: every listed character with a total count A, sorted by `sort`;
// header counter 1 and the level kept.
void BoardLists_BuildCharas(NetStatListEx& list, const BoardRecord& record, int32_t sort);
// Tab 2's selector: every listed character.
void BoardLists_BuildSelector(NetParamList& list, const BoardRecord& record);
// Tab 2: the opponents the character of selector row `selected` (character
// 0 when the row is out of range) met; nothing when the selector is empty.
void BoardLists_BuildOpponents(NetRatioList& list, const BoardRecord& record, const NetParamList& selector,
                               int32_t selected, int32_t sort);
// Tab 3 counts D under header counter 6; tab 4 counts E under counter 7.
enum BoardCounterKind : int32_t { kBoardCounterD, kBoardCounterE };
void BoardLists_BuildCounters(NetStatList& list, const BoardRecord& record, BoardCounterKind kind);

int32_t BoardLists_NextCharaSort(int32_t sort);
int32_t BoardLists_NextOpponentSort(int32_t sort);

// The five lists of one view with their sort keys, built from the record
// each time it is read: the copy gets the limits first.
struct BoardViewLists {
    NetStatListEx charas;      // tab 1
    NetRatioList opponents;    // tab 2
    NetParamList selector;     // tab 2's characters
    NetStatList countersD;     // tab 3
    NetStatList countersE;     // tab 4
    int32_t charaSort = 0;
    int32_t opponentSort = 0;

    // Every list, in the order tab 1, the selector, tab 2 for selector row
    // `selected`, tabs 3 and 4.
    void Build(BoardRecord record, int32_t selected);
    // Tab 2 for another selector row.
    void Select(BoardRecord record, int32_t selected);
    // The sort key on `tab`: tab 1 with more than one character and tab 2
    // with at least two opponents take the next sort and are rebuilt, with
    // the decide cue; true then. Other tabs and shorter lists do nothing.
    bool NextSort(const BoardRecord& record, int32_t tab, int32_t selected);
};
