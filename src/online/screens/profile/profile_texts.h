// The profile panels' texts in the online player-list table: the lists'
// empty text, the no-data message, the name list's caption and count header, the three result
// marks and the two marks beside a pair of players.
#pragma once
#include <cstdint>

#include "online/res/resource_record.h"

enum NetProfileTextRow : int32_t {
    kNetProfileEmptyList = 13,
    kNetProfileNoData = 15,
    kNetProfileNameCaption = 16,
    kNetProfileCountHeader = 17,
    kNetProfileMarkWon = 18,
    kNetProfileMarkLost = 19,
    kNetProfileMarkNoResult = 20,
    kNetProfilePairMarkOne = 21,
    kNetProfilePairMarkTwo = 22,
};

// The text, or null while the table is not loaded.
inline const char* NetProfile_Text(int32_t row) { return g_NetMenuRes.Text(kNetPlayerListText, row); }
