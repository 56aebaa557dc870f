/*
 * Keeps a card's content and decides where each part picture comes from: borrowed from the shared
 * part tables when they have it, otherwise loaded by the card where the caller allows. The
 * partOwned flags record that choice, and releasing frees only the flagged pictures. The services
 * and the draw list are single settings shared by all cards.
 */
#include "playercard/card/player_board.h"

#include <cstring>

#include "battle/hud/rank_text.h"
#include "battle/hud/score_line.h"

namespace {
PlayerBoardServices g_services;
// Not owned: whoever sets a list must reset it before the list goes away.
DxDrawList* g_list = nullptr;
}  // namespace

void PlayerBoard_SetServices(const PlayerBoardServices& services) { g_services = services; }
const PlayerBoardServices& PlayerBoard_Services() { return g_services; }

void PlayerBoard_SetDrawList(DxDrawList* list) { g_list = list; }
DxDrawList* PlayerBoard_DrawList() { return g_list; }

// Picture handles and ownership flags are untouched, so a cleared card can still hold pictures of
// its former ids until they are released.
void PlayerBoardData_Clear(CPlayerBoard& card) {
    card.partId.fill(0);
    card.score = card.matches = card.wins = 0;
    card.iconGroup = 0;
    card.iconVariant = -1;
    card.alertFlag = 0;
    card.nameText[0] = card.titleText[0] = card.commentText[0] = card.spareText[0] = '\0';
    std::memset(card.rowText, 0, sizeof card.rowText);
    card.rowKind.fill(0);
    card.rowValues.fill(PlayerBoardRowValues{});
    card.textColour = {255, 255, 255, 255};
    card.relation = 0;
    card.dimmed = 0;
    card.accountId = 0;
}

CPlayerBoard::CPlayerBoard() { PlayerBoardData_Clear(*this); }

CPlayerBoard::~CPlayerBoard() { ReleaseTextures(true); }

bool CPlayerBoard::ResolvePart(int32_t kind, bool sharedOnly) {
    if (kind < 0 || kind >= kBoardPictureKinds) return false;
    const PlayerBoardTable& table = *PlayerBoardTable_Get(kind);
    // A reference, so falling back to part 0 also rewrites the card's stored id.
    int32_t& id = partId[size_t(kind)];
    while (true) {
        if (DxTexHandle shared = PlayerBoardTable_FindTexture(table, id)) {
            partTexture[size_t(kind)] = shared;
            partOwned[size_t(kind)] = 0;
            return true;
        }
        if (!sharedOnly) break;
        // At most two passes: a missing id 37 is retried as 0, and if 0 is missing too the result
        // is false with the id left at 0.
        if (id == 0) return false;
        id = 0;
    }
    // Fallback is off because the loader would not tell which part it loaded, and the id has to
    // become 0 along with the picture.
    DxTexHandle own = PlayerPlate_LoadPartTex(kind, id, false);
    if (!own) {
        id = 0;
        own = PlayerPlate_LoadPartTex(kind, 0, false);
    }
    partTexture[size_t(kind)] = own;
    partOwned[size_t(kind)] = 1;
    // True even when part 0 failed to load as well; partTexture is then null.
    return true;
}

bool CPlayerBoard::ResolveParts(bool sharedOnly, bool frame, bool panel, bool chara, bool base) {
    const bool asked[kBoardPictureKinds] = {frame, panel, chara, base};
    // The call below stands left of "&& all" so that one failed part does not stop the rest from
    // being resolved.
    bool all = true;
    for (int32_t kind = 0; kind < kBoardPictureKinds; ++kind)
        if (asked[kind]) all = ResolvePart(kind, sharedOnly) && all;
    return all;
}

// Does the resolving itself rather than just testing, so repeated calls repeat the lookups and,
// without sharedOnly, the loads.
bool CPlayerBoard::IsReady(bool sharedOnly) {
    if (layoutKind == 3 || layoutKind == 5 || layoutKind == 6 || layoutKind < 0 || layoutKind >= kBoardLayouts)
        return true;
    return ResolveParts(sharedOnly, true, true, true, true);
}

void CPlayerBoard::ReleaseTextures(bool clearIds) {
    // Passing false keeps the ids, so the same parts can be resolved again later.
    if (clearIds) partId.fill(0);
    for (int32_t kind = 0; kind < kBoardPictureKinds; ++kind) {
        if (!partOwned[size_t(kind)]) continue;
        DxTex_Release(partTexture[size_t(kind)]);
        partTexture[size_t(kind)] = nullptr;
        partOwned[size_t(kind)] = 0;
    }
}

std::string CPlayerBoard::FormatScoreLine() const { return BtlScore_FormatLine(score, 0, 0); }
std::string CPlayerBoard::FormatRecordLine() const { return BtlRankText_Format(matches, wins); }
