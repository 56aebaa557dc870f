// The descriptions the online menus show under their lists: a text source
// that picks, for a menu row and an entry, one text of the six menu-info
// tables by the table kind it is set to.
//
//   kind 0  the online top menu       root_menu_info, one text a file row
//                                     (rows 0-7; rows 5 and 6 read each
//                                     other's text)
//   kind 1  the rank-match settings   rank_match_setting_menu_info
//   kind 2  the rank-match modes      rank_match_search_mode_info, one text
//                                     a file row (rows 0-31)
//   kind 3  the player-match menu     player_match_root_menu_info, one text
//                                     a file row (rows 0-2)
//   kind 4  the room search settings  player_match_search_menu_info
//   kind 5  the room creation settings player_match_create_menu_info
//
// Kinds 1, 4 and 5 map each menu row to a file row (a block of 32 entries)
// and read the entry inside it; kinds 0, 2 and 3 have one text a row and
// ignore the entry. The texts are the cells the online resource record
// holds (online/res/online_csv.h for kind 0, online/res/menu_info_tables.h
// for the others), so they live as long as the record's tables.
//
// A text of at least two characters that begins with "//" is a comment: a
// row whose first entry is a comment has one text for each value of its
// setting after it, and a comment is never shown.
#pragma once
#include <cstdint>

enum NetMenuInfoKind : int32_t {
    kNetInfoRootMenu = 0,
    kNetInfoRankMatchSetting = 1,
    kNetInfoRankMatchSearchMode = 2,
    kNetInfoPlayerMatchRoot = 3,
    kNetInfoPlayerMatchSearch = 4,
    kNetInfoPlayerMatchCreate = 5,
    kNetInfoKindCount
};

bool NetMenuInfo_IsComment(const char* text);

class NetMenuInfoText {
public:
    // The text of (row, entry); "" for a kind outside 0-5, a row outside
    // the kind's table, an entry outside 0-31 of a block, or a missing cell
    // (never null, so no caller reads through a missing text).
    const char* Get(int32_t row, int32_t entry) const;
    // The description of a row whose setting shows value `variant`: entry 0
    // when it is a text, else (missing, empty or a comment) entry
    // variant + 1; null when that is a comment.
    const char* GetLine(int32_t row, int32_t variant) const;
    // Entry 0 of the row is there, not empty and not a comment.
    bool HasText(int32_t row) const;
    void SetKind(int32_t value) { kind = value; }

    int32_t kind = kNetInfoRootMenu;
};
