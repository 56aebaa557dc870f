// The two fighters of an online match, or of a replay of one, as the battle
// HUD, the pre-battle screens, the player cards and the online lists show
// them: where each row's (0 or 1) name colour, rank icon, warning, account
// id, counts and win rates come from, and how they are written.
//
// A row's data comes from one of three sources:
//   session  a rank or casual match (mode kind 1): the two sides' online
//            records (g_NetOnlineSide) and rank changes (g_NetRankChange);
//   room     a room match (mode kind 2): the profile of the member whose
//            slot stands at the row's place of the session's member index;
//   replay   while a replay plays: the replay's two player blocks.
// The identity and warning answers take the session or room source while
// the session is online, else the replay; the icon values take the replay
// first. Profiles and blocks come from other players, so a slot above 8, an
// icon value outside 0-9 or a row other than 0 and 1 gives nothing.
#pragma once
#include <cstddef>
#include <cstdint>

struct NetRoomMemberInfo;

constexpr int32_t kNetRoomSlotCount = 9;
constexpr uint32_t kNetNameWhite = 0xFFFFFFu;
constexpr int32_t kNetRankIconSize = 32;
constexpr int32_t kNetOnlineIconOffset = 40;
// The count texts stop at 999.
constexpr uint32_t kNetCountCap = 999;

// A replay's player as its header records it.
struct NetReplayPlayerBlock {
    uint16_t iconOne = 0, iconTwo = 0;
    uint64_t accountId = 0;
    uint32_t warning = 0;
};
struct NetReplayPlayState {
    bool playing = false;
    bool online = false;  // recorded from an online match
    NetReplayPlayerBlock players[2];
};

// What the rows read that other parts own. Empty entries: no room members,
// no replay, the HUD before its result (0), no texts.
struct NetFighterServices {
    // The room profile of a member slot (0-8); false when there is none.
    bool (*roomMember)(int32_t slot, NetRoomMemberInfo* out) = nullptr;
    const NetReplayPlayState* (*replay)() = nullptr;
    int32_t (*hudState)() = nullptr;
    // A text of the system text tables (null: none).
    const char* (*systemText)(int32_t table, int32_t row) = nullptr;
};
void NetFighter_SetServices(const NetFighterServices& services);
const NetFighterServices& NetFighter_Services();

// --- values of a row ---

struct NetIconValues {
    int32_t one = -1, two = -1;
};
// The row's rank icon values; nothing written when no source applies.
void NetPlayer_GetIconValues(int32_t row, bool useOverride, NetIconValues* out);
// 40 while online or while an online replay plays, else 0.
int32_t NetPlayer_GetIconOffset();
// The rank icon at (x - offset, y - 16), 32 x 32; nothing offline (outside
// an online replay) or for values outside the sheet.
void NetPlayer_DrawGradeIcon(int32_t x, int32_t y, int32_t row, uint32_t colour, int32_t layer);
bool NetPlayer_IsWarned(int32_t row);
bool NetPlayer_IsSelf(int32_t row);
// Nothing written when no source applies or out is null.
void NetPlayer_GetAccountId(uint64_t* out, int32_t row);
// Alpha in the top byte over yellow for the local user, red for a warned
// player, else white.
uint32_t NetPlayer_GetNameColour(int32_t row, int32_t alpha);
// The card's form: group and variant of the rank icon (-1 when none).
void NetPlayer_GetIconPair(int32_t useOverride, int32_t row, int32_t* group, int32_t* variant);

// The room counters of a row: zero outside a room match, for a slot above
// 8 or an absent member.
struct NetRoomCounters {
    uint32_t matches = 0, wins = 0;                       // A, B
    uint32_t setMatches = 0, setWins = 0, setThird = 0;  // the three L values
    uint32_t streak = 0;                                  // M
};
NetRoomCounters NetPlayer_RoomCounters(int32_t row);

// --- texts ---

// Total wins of total matches, and room wins of room matches, as whole
// percents ("0" outside a room match).
void NetPlayer_FormatWinRate(char* out, size_t size, int32_t row);
void NetPlayer_FormatRoomWinRate(char* out, size_t size, int32_t row);
// In a rank or casual match online: the side's matches with the character
// it plays, capped at 999, with the unit ("%d %s" with the space flag,
// "%d%s" without; the singular for 1; the second unit pair with the kind
// flag); empty for 0 or outside such a match.
void NetText_FormatCountWithUnit(char* out, size_t size, int32_t side, bool kindFlag, bool spaceFlag);
// The online menus' name of a character: id 28 (random) its own text, an id
// past the character table none (null).
const char* NetMenu_GetCharaName(int32_t chara);
// The id at a place of the character order; the place just past the end
// gives 28, any other place outside the list -1.
int32_t NetMenu_CharaIdAt(int32_t position);
constexpr int32_t kNetRandomChara = 28;

// --- reference values that line two rows' columns up ---

// Over the two rows of a room match: the larger third room counter, the
// largest room and total win count, the longest win-rate text.
void NetUnit_SetReferenceFromRoom();

// The side's count with unit in the number channel, centred at (x, y),
// 120 x 130 %, light yellow at the alpha; the style back after.
void NetText_DrawSideCountStyled(int32_t x, int32_t y, int32_t alpha, int32_t side, int32_t layer);
