/*
 * Keeps the two sides' play records in step with the shared profile template. A new play copies
 * the template into the side's record, and a new favourite colour is written to both. Out-of-range
 * sides or characters change nothing and read as a neutral result.
 */
#include "menu/single/player_result_record.h"

PlayerResultRecord g_PlayerResults[2];
PlayerProfile g_PlayerProfileTemplate;

namespace {
bool ProfileChara(int32_t chara) { return chara >= 0 && chara < kPlayerResultCharas; }
bool RecordSide(int32_t side) { return side == 0 || side == 1; }
}  // namespace

void PlayerResult_Reset(PlayerResultRecord* record) { *record = PlayerResultRecord{}; }

void PlayerResult_BeginPlay(int32_t side) {
    if (!RecordSide(side)) return;
    PlayerResultRecord& record = g_PlayerResults[side];
    // Saved first because the reset also clears the counter, which must run on across plays.
    const int32_t count = record.playCount;
    PlayerResult_Reset(&record);
    record.playCount = count + 1;
    record.startFlags[0] = record.startFlags[1] = 1;
    record.profile = g_PlayerProfileTemplate;
}

bool PlayerResult_IsColourUnlocked(const PlayerResultRecord& record, int32_t chara, int32_t colour) {
    // Outside 10-41 the character is not looked at, and a negative colour is refused.
    if (colour < 10 || colour > 41) return colour >= 0;
    if (!ProfileChara(chara)) return false;
    // Colour 13 reads bit 3 and colour 41 bit 31, the mask's last.
    return (record.profile.colourUnlock[chara] >> (colour - 10) & 1u) != 0;
}

const PlayerCharaRecord* PlayerResult_CharaRecord(const PlayerResultRecord& record, int32_t chara) {
    return ProfileChara(chara) ? &record.profile.charas[chara] : nullptr;
}

int32_t PlayerResult_FavouriteColour(const PlayerResultRecord& record, int32_t chara) {
    return ProfileChara(chara) ? record.profile.favouriteColour[chara] : 0;
}

void PlayerResult_SetFavouriteColour(int32_t side, int32_t chara, int32_t colour) {
    // The limit of 255 lets the colour fit its byte unchanged.
    if (!RecordSide(side) || !ProfileChara(chara) || colour < 0 || colour > 255) return;
    g_PlayerResults[side].profile.favouriteColour[chara] = uint8_t(colour);
    g_PlayerProfileTemplate.favouriteColour[chara] = uint8_t(colour);
}
