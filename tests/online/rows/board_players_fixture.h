// The players of the board pictures: two sample fighters, eleven names by
// account id (the last one the player's own), the record's sheets the
// online rows draw from,
// the palette composer the online resources will bring, a preset colour
// and a player with a platform mark.
#pragma once
#include <string>

#include "chara/colours/color_edit_info.h"
#include "files/file_text.h"
#include "online/res/avatar_set.h"
#include "online/res/dot_face.h"

#include "online/res/resource_record.h"
#include "online/rows/chara_image.h"
#include "online/ui/net_player_text.h"
#include "scene/online_sheets.h"
#include "sprite/chara_palette.h"
#include "support/sample_fighters.h"

inline const char* const kBoardPlayerNames[] = {"Aster", "Briar", "Caden", "Dalia", "Emrys", "Fenna",
                                                "Garrow", "Hollis", "Ilse",  "Jory",  "You"};

inline std::string BoardPlayers_PersonaOf(uint64_t id) { return id >= 1 && id <= 11 ? kBoardPlayerNames[id - 1] : ""; }

inline DxTexHandle BoardPlayers_RecordSheet(int32_t sheet) {
    switch (sheet) {
    case kOnlineSheetPlatformIcons: return g_NetMenuRes.texIconSheet[1];
    case kOnlineSheetPointsFont: return g_NetMenuRes.texSystemFont;
    default: return nullptr;
    }
}

// The composer the online resources will bring: the main colour's 16
// palettes, then each part that borrows another colour takes that colour's
// entries of the part.
inline bool BoardPlayers_Composer(NetPaletteComposer& composer, bool custom) {
    const CharaPaletteBuffer* main = composer.source ? composer.source->Buffer(composer.mainColour) : nullptr;
    if (!main) return false;
    for (int32_t bank = 0; bank < kNetPaletteBanks; ++bank) composer.banks[size_t(bank)] = (*main)[size_t(bank)];
    if (!custom) return true;
    for (int32_t part = 0; part < kNetColourParts; ++part) {
        const CharaPaletteBuffer* borrowed = composer.source->Buffer(composer.partColour[size_t(part)]);
        if (!borrowed || composer.partColour[size_t(part)] == composer.mainColour) continue;
        for (int32_t bank = 0; bank < kNetPaletteBanks; ++bank)
            for (const int32_t entry : composer.parts[size_t(part)])
                for (int32_t c = 0; c < 4; ++c)
                    composer.banks[size_t(bank)][size_t(entry) * 4 + size_t(c)] =
                        (*borrowed)[size_t(bank)][size_t(entry) * 4 + size_t(c)];
    }
    return true;
}

inline NetMemberSlotParam BoardPlayers_Preset(int32_t colour) {
    NetMemberSlotParam setting;
    setting.set = 1;
    setting.kind = colour;
    return setting;
}

inline NetPlayerRef BoardPlayers_Player(uint64_t id) {
    NetPlayerRef ref;
    ref.present = true;
    ref.platformKind = int32_t(id % 10);
    ref.platformType = int32_t(id % 4);
    ref.idRef.present = true;
    ref.idRef.accountId = id;
    return ref;
}

// Over a loaded record: the dot faces, the colour-edit info (false when it
// does not read), the sheets, the names and the composer; and all let go.
inline bool BoardPlayers_Start(FileText& colourInfo) {
    NetDotFace_LoadAll(g_NetMenuRes);
    if (!NetColorEditInfo_LoadFile(colourInfo)) return false;
    NetColorEditInfo_Parse(colourInfo);
    OnlineSheets_SetGetter(BoardPlayers_RecordSheet);
    NetMenu_SetPersonaLookup(BoardPlayers_PersonaOf);
    NetCharaImage_SetComposer(BoardPlayers_Composer);
    return true;
}

inline void BoardPlayers_Stop() {
    NetCharaImage_SetComposer(nullptr);
    NetMenu_SetPersonaLookup(nullptr);
    OnlineSheets_SetGetter(nullptr);
    NetAvatarSet_Release(g_NetMenuRes);
    NetColorEditInfo_Reset(NetColorEditInfo_Get());
    NetDotFace_ReleaseAll(g_NetMenuRes);
}
