/*
 * Holds the play record of each of the two sides and the template profile that new plays copy.
 * Starting a play rebuilds the side's record from that template and then overlays what the local
 * player's result record knows. Choosing a favourite colour writes the other way, into all three
 * places. Side and character numbers are checked first, and bad ones are ignored or get a neutral
 * answer.
 */
#include "menu/single/single_result_record.h"

#include <algorithm>
#include <cstdint>

#include "playercard/record/player_result.h"

SingleResultRecord g_SingleResults[2];
SingleProfile g_SingleProfileTemplate;

namespace {
bool ProfileChara(int32_t chara) { return chara >= 0 && chara < kSingleResultCharas; }
bool RecordSide(int32_t side) { return side == 0 || side == 1; }
}  // namespace

void SingleResult_Reset(SingleResultRecord* record) { *record = SingleResultRecord{}; }

void SingleResult_BeginPlay(int32_t side) {
    if (!RecordSide(side)) return;
    SingleResultRecord& record = g_SingleResults[side];
    // The reset clears the counter too, so it is saved first and put back raised by one.
    const int32_t count = record.playCount;
    SingleResult_Reset(&record);
    record.playCount = count + 1;
    record.startFlags[0] = record.startFlags[1] = 1;
    record.profile = g_SingleProfileTemplate;
    // The favourite colours and colour unlocks are the local player's
    // profile, which the system save keeps.
    const PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    // So are the single-player records: the best score (the largest value),
    // the best time (the smallest) and the most wins (the pair's key).
    for (int32_t chara = 0; chara < kPlayerResultCharas && chara < kSingleResultCharas; ++chara) {
        record.profile.favouriteColour[chara] = uint8_t(PlayerResult_GetDefaultColour(local, chara));
        record.profile.colourUnlock[chara] = PlayerResult_UnlockMask(local, chara);
        const PlayerSingleRecords best = PlayerResult_SingleRecords(local, chara);
        SingleCharaRecord& charaRecord = record.profile.charas[chara];
        charaRecord.bestScore = best.largest;
        // The source is unsigned; without the cap a value above INT32_MAX would turn negative in
        // the signed field.
        charaRecord.bestTime = int32_t(std::min<uint32_t>(best.smallest, INT32_MAX));
        charaRecord.bestCount = int32_t(std::min<uint32_t>(best.pairKey, INT32_MAX));
    }
}

bool SingleResult_IsColourUnlocked(const SingleResultRecord& record, int32_t chara, int32_t colour) {
    // Colours outside the mask are answered before the character is looked at, and negative ones
    // are refused.
    if (colour < 10 || colour > 41) return colour >= 0;
    if (!ProfileChara(chara)) return false;
    // Colour 10 is bit 0 and colour 41 is bit 31, which uses up the 32-bit mask.
    return (record.profile.colourUnlock[chara] >> (colour - 10) & 1u) != 0;
}

// The pointer leads into the given record, so it lasts no longer than that record and sees later
// changes to it.
const SingleCharaRecord* SingleResult_CharaRecord(const SingleResultRecord& record, int32_t chara) {
    return ProfileChara(chara) ? &record.profile.charas[chara] : nullptr;
}

int32_t SingleResult_FavouriteColour(const SingleResultRecord& record, int32_t chara) {
    return ProfileChara(chara) ? record.profile.favouriteColour[chara] : 0;
}

void SingleResult_SetFavouriteColour(int32_t side, int32_t chara, int32_t colour) {
    // The upper limit is what the uint8_t field can hold.
    if (!RecordSide(side) || !ProfileChara(chara) || colour < 0 || colour > 255) return;
    g_SingleResults[side].profile.favouriteColour[chara] = uint8_t(colour);
    g_SingleProfileTemplate.favouriteColour[chara] = uint8_t(colour);
    if (chara < kPlayerResultCharas) PlayerResult_SetDefaultColour(PlayerResult_GetLocalRecord(), chara, colour);
}
