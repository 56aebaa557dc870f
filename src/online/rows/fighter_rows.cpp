/*
 * Works out what the two fighter rows show about their players: grade icon, account id, name
 * colour, counters, win rates and count texts. Depending on the session, values come from the
 * online side records in a ranked match, from the member profiles in a room match, or from the
 * replay being played. Profiles, replay, HUD state and system texts arrive through the services
 * table, whose callbacks may be unset and are tested before use. Getters with an out parameter can
 * leave it untouched when no source fits, so callers initialise it first.
 */
#include "online/rows/fighter_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/records/chara_table.h"
#include "battle/records/net_session_state.h"
#include "net/net_manager.h"
#include "net/net_online_data.h"
#include "net/net_rank.h"
#include "net/platform_icon.h"
#include "net/rooms/room_profile.h"
#include "online/res/resource_record.h"
#include "online/ui/net_font.h"
#include "online/ui/net_number_text.h"
#include "online/ui/net_player_text.h"
#include "scene/net_platform_icon.h"

namespace {

NetFighterServices g_services;

// The HUD shows the match's rank changes up to its result state.
constexpr int32_t kHudLastOverrideState = 11;
constexpr int32_t kIconRise = 16;
// The unit words of the count texts: system text table 12, plural then
// singular, and the second pair with the kind flag.
constexpr int32_t kUnitTable = 12;
constexpr int32_t kUnitPlural = 138, kUnitSingular = 137;
constexpr int32_t kKindUnitPlural = 108, kKindUnitSingular = 107;
// The online text that names the random pick.
constexpr int32_t kRandomNameRow = 41;
constexpr uint32_t kSideCountColour = 0xFFFF80u;

bool IsRow(int32_t row) { return row == 0 || row == 1; }
bool Online() { return g_NetSession.modeKind != kNetOffline && g_NetSession.onlineBattle != 0; }

const NetReplayPlayState* PlayingReplay() {
    // Gives null for a replay that exists but is not playing, so callers need a single null test
    // before reading the players.
    const NetReplayPlayState* replay = g_services.replay ? g_services.replay() : nullptr;
    return replay && replay->playing ? replay : nullptr;
}
bool OnlineReplay() {
    const NetReplayPlayState* replay = PlayingReplay();
    return replay && replay->online;
}

// The member slot of a room row, -1 when the row names none.
int32_t RoomSlot(int32_t row) {
    // The row is checked before it indexes memberIndex, and the slot found there before it is
    // handed to the profile service.
    if (!IsRow(row)) return -1;
    const int32_t slot = g_NetSession.memberIndex[row];
    return slot >= 0 && slot < kNetRoomSlotCount ? slot : -1;
}

// The room profile of the row in a room match, whether the member is present
// or not; false when there is none to read.
bool RoomProfile(int32_t row, NetRoomMemberInfo* info) {
    if (g_NetSession.modeKind != kNetModeRoom || !g_services.roomMember) return false;
    const int32_t slot = RoomSlot(row);
    return slot >= 0 && g_services.roomMember(slot, info);
}
// Used for the counters only. Icon, account id and warning read RoomProfile directly, so they
// still show for a member whose state is not kProfileFilled.
bool PresentRoomProfile(int32_t row, NetRoomMemberInfo* info) {
    return RoomProfile(row, info) && info->state == kProfileFilled;
}

const char* SystemText(int32_t table, int32_t row) {
    const char* text = g_services.systemText ? g_services.systemText(table, row) : nullptr;
    return text ? text : "";
}

}  // namespace

void NetFighter_SetServices(const NetFighterServices& services) { g_services = services; }
const NetFighterServices& NetFighter_Services() { return g_services; }

void NetPlayer_GetIconValues(int32_t row, bool useOverride, NetIconValues* out) {
    if (!out || !IsRow(row)) return;
    // A playing replay comes before the session here, whereas the warning and the account id ask
    // the online session first.
    if (const NetReplayPlayState* replay = PlayingReplay()) {
        out->one = replay->players[row].iconOne;
        out->two = replay->players[row].iconTwo;
        return;
    }
    if (g_NetSession.modeKind == kNetModeRanked) {
        const NetStatsArea& stats = g_NetOnlineSide[row].stats;
        out->one = stats.rankLevel;
        out->two = stats.rankStep;
        // Without a HUD service the state counts as 0, which allows the override.
        const int32_t hud = g_services.hudState ? g_services.hudState() : 0;
        const NetRankChange& change = g_NetRankChange[row];
        const bool changed = change.newLevel != change.oldLevel || change.newStep != change.oldStep;
        // With a change from level 3 step 1 to level 3 step 2, HUD states up to 11 show step 2 and
        // state 12 goes back to the values in stats. An unchanged record never replaces them.
        if (useOverride && hud <= kHudLastOverrideState && changed) {
            out->one = change.newLevel;
            out->two = change.newStep;
        }
        return;
    }
    NetRoomMemberInfo info;
    if (RoomProfile(row, &info)) {
        out->one = info.levelByte;
        out->two = int32_t(info.valueB);
    }
}

int32_t NetPlayer_GetIconOffset() { return g_NetSession.onlineBattle != 0 || OnlineReplay() ? kNetOnlineIconOffset : 0; }

void NetPlayer_DrawGradeIcon(int32_t x, int32_t y, int32_t row, uint32_t colour, int32_t layer) {
    if (!Online() && !OnlineReplay()) return;
    NetIconValues values;
    NetPlayer_GetIconValues(row, true, &values);
    // The icon drawer refuses anything outside the sheet's 10 x 4 cells.
    if (NetPlatform_IconIndex(values.one, values.two) < 0) return;
    // Raised by 16 and moved left by the online offset: y 100 draws at 84.
    NetMenu_DrawPlatformIconAt(x - NetPlayer_GetIconOffset(), y - kIconRise, values.one, values.two, colour, layer);
}

bool NetPlayer_IsWarned(int32_t row) {
    if (!IsRow(row)) return false;
    // An online session decides alone and does not fall through to the replay. Ranked rows are
    // judged from the disconnect and match counts, room rows by the flag in the profile, and other
    // modes give false.
    if (Online()) {
        if (g_NetSession.modeKind == kNetModeRanked)
            return NetRecord_IsPoor(g_NetOnlineSide[row].disconnects, g_NetOnlineSide[row].matches);
        NetRoomMemberInfo info;
        return g_NetSession.modeKind == kNetModeRoom && RoomProfile(row, &info) && info.ratioFlag != 0;
    }
    const NetReplayPlayState* replay = PlayingReplay();
    return replay && replay->players[row].warning != 0;
}

void NetPlayer_GetAccountId(uint64_t* out, int32_t row) {
    if (!out || !IsRow(row)) return;
    if (Online()) {
        NetRoomMemberInfo info;
        if (g_NetSession.modeKind == kNetModeRanked) *out = g_NetOnlineSide[row].profile.accountId;
        else if (g_NetSession.modeKind == kNetModeRoom && RoomProfile(row, &info)) *out = info.accountId;
        // Returns even when no id was found, so an online row without a profile leaves the
        // caller's value as it was.
        return;
    }
    if (const NetReplayPlayState* replay = PlayingReplay()) *out = replay->players[row].accountId;
}

bool NetPlayer_IsSelf(int32_t row) {
    constexpr uint64_t kNone = 0;
    uint64_t id = kNone;
    NetPlayer_GetAccountId(&id, row);
    // Without the test against 0, a row that has no id would pass for the local player whenever
    // the local id is 0 too.
    return id != kNone && id == g_NetOnlineLocal.profile.accountId;
}

uint32_t NetPlayer_GetNameColour(int32_t row, int32_t alpha) {
    // Only the low 8 bits of alpha count, so 255 is opaque and 256 wraps round to 0. The player's
    // own yellow is tested before the warning red and wins over it.
    const uint32_t top = uint32_t(alpha & 0xFF) << 24;
    if (NetPlayer_IsSelf(row)) return top | kNetNameYellow;
    if (NetPlayer_IsWarned(row)) return top | kNetNameRed;
    return top | kNetNameWhite;
}

void NetPlayer_GetIconPair(int32_t useOverride, int32_t row, int32_t* group, int32_t* variant) {
    NetIconValues values;
    if (Online() || OnlineReplay()) NetPlayer_GetIconValues(row, useOverride != 0, &values);
    // Both values are judged together: if the pair is off the icon sheet, group and variant both
    // become -1. Either pointer may be null.
    const bool onSheet = NetPlatform_IconIndex(values.one, values.two) >= 0;
    if (group) *group = onSheet ? values.one : -1;
    if (variant) *variant = onSheet ? values.two : -1;
}

NetRoomCounters NetPlayer_RoomCounters(int32_t row) {
    NetRoomCounters counters;
    NetRoomMemberInfo info;
    // Without a filled profile the counters keep their defaults, and the rate texts are formatted
    // from those.
    if (!PresentRoomProfile(row, &info)) return counters;
    counters.matches = info.totalBattles;
    counters.wins = info.totalWins;
    counters.setMatches = info.setBattles;
    counters.setWins = info.setWins;
    counters.setThird = info.setLosses;
    counters.streak = info.winStreak;
    return counters;
}

void NetPlayer_FormatWinRate(char* out, size_t size, int32_t row) {
    const NetRoomCounters counters = NetPlayer_RoomCounters(row);
    NetText_FormatPercent(out, size, counters.matches, counters.wins);
}

void NetPlayer_FormatRoomWinRate(char* out, size_t size, int32_t row) {
    // This rate uses the set counters; NetPlayer_FormatWinRate uses the totals.
    const NetRoomCounters counters = NetPlayer_RoomCounters(row);
    NetText_FormatPercent(out, size, counters.setMatches, counters.setWins);
}

void NetText_FormatCountWithUnit(char* out, size_t size, int32_t side, bool kindFlag, bool spaceFlag) {
    if (!out || size == 0) return;
    // Emptied first, so each early return below leaves a valid empty text.
    out[0] = '\0';
    if (g_NetSession.modeKind != kNetModeRanked || !Online() || !IsRow(side)) return;
    const NetOnlineData& record = g_NetOnlineSide[side];
    const int32_t chara = record.selection.character;
    // The character indexes the stats array, so an id outside it, such as an unset -1, has to stop
    // here.
    if (chara < 0 || chara >= kNetSlots) return;
    const uint32_t count = std::min(record.stats.chara[chara].matches[kNetSlotAll], kNetCountCap);
    if (count == 0) return;
    // The unit follows the count: with kindFlag a count of 1 takes row 107 and 25 takes row 108;
    // without it they take 137 and 138.
    const int32_t unit = kindFlag ? (count == 1 ? kKindUnitSingular : kKindUnitPlural)
                                  : (count == 1 ? kUnitSingular : kUnitPlural);
    std::snprintf(out, size, spaceFlag ? "%u %s" : "%u%s", count, SystemText(kUnitTable, unit));
}

const char* NetMenu_GetCharaName(int32_t chara) {
    // The random pick takes its name from the online texts and does not go through the character
    // table.
    if (chara == kNetRandomChara) {
        const char* text = g_NetMenuRes.Text(kNetRankMatchText, kRandomNameRow);
        return text ? text : "";
    }
    return BtlCharaTbl_GetDisplayName(chara);
}

int32_t NetMenu_CharaIdAt(int32_t position) {
    const std::vector<int32_t>& order = g_BtlCharaTable.order;
    if (position >= 0 && size_t(position) < order.size()) return order[size_t(position)];
    // One position past the end stands for the random pick. With 20 characters, 0 to 19 give table
    // ids, 20 gives kNetRandomChara, and 21 or -1 give -1.
    return size_t(position) == order.size() ? kNetRandomChara : -1;
}

// Gathers the extremes of both rows into one shared reference: the largest third set counter, the
// largest of set wins and total wins, and the longest rate text. A row without a filled profile
// takes part with default counters.
void NetUnit_SetReferenceFromRoom() {
    uint32_t reference1 = 0, reference2 = 0;
    char word[kNetTextBuffer] = "";
    for (int32_t row = 0; row < 2; ++row) {
        const NetRoomCounters counters = NetPlayer_RoomCounters(row);
        reference2 = std::max(reference2, counters.setThird);
        reference1 = std::max({reference1, counters.setWins, counters.wins});
        char rates[2][kNetTextBuffer];
        NetPlayer_FormatRoomWinRate(rates[0], sizeof rates[0], row);
        NetPlayer_FormatWinRate(rates[1], sizeof rates[1], row);
        // Length is counted in characters, not in drawn width, and a tie keeps the text found
        // first.
        for (const char* rate : rates)
            if (std::strlen(rate) > std::strlen(word)) NetFont_CopyText(word, rate);
    }
    NetUnit_SetPairReference(reference1, reference2, word);
}

void NetText_DrawSideCountStyled(int32_t x, int32_t y, int32_t alpha, int32_t side, int32_t layer) {
    char text[kNetTextBuffer];
    NetText_FormatCountWithUnit(text, sizeof text, side, true, false);
    NetFont_SetNumberScale(120, 130);
    // The colour constant has no alpha of its own; alpha 128 gives 0x80FFFF80.
    NetFont_SetNumberColour(uint32_t(alpha & 0xFF) << 24 | kSideCountColour);
    NetFont_SetNumberAlign(kNetAlignCentre);
    NetFont_DrawNumberText(x, y, text, layer);
    // Align, scale and colour belong to the shared number style, so they go back to left, 100 %
    // and white, or later number texts would take them over.
    NetFont_SetNumberAlign(kNetAlignLeft);
    NetFont_SetNumberScale(100, 100);
    NetFont_SetNumberColour(0xFFFFFFFFu);
}
