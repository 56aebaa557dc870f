/*
 * Turns a side's player record into what the battle plates, the side cards and the save header
 * show. Profile and DrawBoard both refuse a side whose record is missing, not loaded or a guest's,
 * while CardBytes reads the local record whatever side it plays. Part ids from the record become
 * textures through Picture.
 */
#include "playercard/plate_profiles.h"

#include <algorithm>

#include "battle/records/net_session_state.h"
#include "chara/state/battle_side_record.h"
#include "playercard/card/board_tables.h"
#include "playercard/card/player_board.h"
#include "playercard/record/player_result.h"

bool PlayerPlates_Profile(int32_t side, int32_t chara, BtlPlateProfile* out) {
    const PlayerResultRecord* record = PlayerResult_Side(side);
    // These refusals come before anything is written, so on false the caller's profile is
    // unchanged.
    if (!record || !record->loaded || record->isGuest || !out) return false;
    BtlPlateProfile profile;
    profile.name = record->displayName;
    profile.title = PlayerResult_GetTitle(*record);
    // A negative part id becomes part 0.
    for (int32_t kind = 0; kind < kPlatePartKinds; ++kind)
        profile.parts[kind] = std::max(PlayerResult_GetCardPart(*record, kind), 0);
    const BTL_PLAYER_RECORD& battle = g_BtlPlayerRecords[side];
    if (g_NetSession.onlineBattle != 0) {
        // Online the plate shows the record against the other side's
        // character and the character's rating, which the match moves.
        const int32_t opponent = g_BtlPlayerRecords[1 - side].chara;
        profile.matches = PlayerResult_Played(*record, chara, opponent);
        profile.wins = PlayerResult_Won(*record, chara, opponent);
        profile.score = std::max(PlayerResult_GetRating(*record, chara), 0);
        profile.scoreChange = record->ratingChange;
    } else {
        profile.matches = battle.sessionMatches;
        profile.wins = battle.sessionWins;
        // The clamp comes before the narrowing cast, so the sum fits the 32-bit field: 999999990
        // plus 20 shows as 999999999.
        profile.score = int32_t(std::clamp<int64_t>(battle.totalScore + battle.battleScore, 0, 999999999));
    }
    *out = profile;
    return true;
}

DxTexHandle PlayerPlates_Picture(int32_t kind, int32_t id) {
    // A kind outside the picture tables yields null without a table lookup.
    const PlayerBoardTable* table = kind >= 0 && kind < kBoardPictureKinds ? PlayerBoardTable_Get(kind) : nullptr;
    return table ? PlayerBoardTable_FindTexture(*table, id) : nullptr;
}

void PlayerPlates_DrawBoard(int32_t side, int32_t x, int32_t top, bool rows) {
    const PlayerResultRecord* record = PlayerResult_Side(side);
    if (!record || !record->loaded || record->isGuest) return;
    // The parts the tables hold; a part they lack shows its part 0000.
    DxTexHandle pictures[kBoardPictureKinds] = {};
    for (int32_t kind = 0; kind < kBoardPictureKinds; ++kind) {
        pictures[kind] = PlayerPlates_Picture(kind, PlayerResult_GetCardPart(*record, kind));
        // If part 0 has no picture either, the null handle is passed on to the card drawing.
        if (!pictures[kind]) pictures[kind] = PlayerPlates_Picture(kind, 0);
    }
    PlayerBoard_DrawSideCard(side, rows, x, top, pictures[0], pictures[1], pictures[2], pictures[3], 255);
}

void PlayerPlates_DrawVsCard(int32_t side, int32_t x) { PlayerPlates_DrawBoard(side, x, kBoardSideCardTop, true); }

void PlayerPlates_CardBytes(uint8_t* out) {
    const PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    // The caller must provide kPlatePartKinds bytes. The cast keeps the low byte, so id 255 stays
    // 255 and 256 becomes 0.
    for (int32_t kind = 0; kind < kPlatePartKinds; ++kind) out[kind] = uint8_t(PlayerResult_GetCardPart(local, kind));
}
