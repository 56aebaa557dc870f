// The player card: four layered 512 x 176 part pictures (frame, panel,
// character, plate base) with the player's texts, a record line, a score
// line and up to three info rows, drawn in one of 18 layouts. The customize
// menus keep a card or two, the online lists many, the battle's plates and
// the VS screen one per side.
//
// An owner clears the card, fills its ids, texts, counters and rows, asks it
// to get its pictures ready (IsReady) and draws it every frame it wants it
// on screen. Pictures come from the part tables (board_tables.h), borrowed,
// or are loaded by the card itself, owned, and released by it.
//
// Names, titles and other texts players typed are always drawn exactly as
// typed (literal mode): a "%OK%" or "<kg_return>" in a name shows as those
// characters.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "gfx/dx_texture.h"
#include "playercard/card/board_tables.h"

class DxDrawList;

constexpr int32_t kBoardLayouts = 18;
// Layout 1: the card with its info rows as labels (the player-info menu's
// preview of what each row shows).
constexpr int32_t kBoardLabelLayout = 1;
constexpr int32_t kBoardRows = 3;
constexpr size_t kBoardRowTextBytes = 512;

struct PlayerBoardRowValues {
    int32_t value1 = 0, value2 = 0, value3 = 0;  // value3 is carried, never read
};

// What the card draws with that other parts of the game own: the online
// icon sheet and the rank badges with their digits, the online texts the
// info rows use, the local player's title words, and for the side cards
// the name colour and icon of an online side. Handed over whole; an empty
// entry draws nothing or answers its documented default.
struct PlayerBoardServices {
    // Icon group x 4 + variant of the 32 x 32 online icon sheet.
    void (*drawPlatformIcon)(DxDrawList* list, int32_t x, int32_t y, int32_t group, int32_t variant, uint32_t colour,
                             int32_t layer) = nullptr;
    // A rank badge by the value, with its 18 x 18 digits when digits is set.
    void (*drawDigitNumber)(int32_t x, int32_t y, int32_t value, uint32_t colour, int32_t layer, bool badge,
                            bool digits) = nullptr;
    // Online text 0 (the label before a kind-1 row's number) or 1-3 (the
    // result marks of kind 6); null: empty.
    const char* (*onlineText)(int32_t which) = nullptr;
    // The local player's three free title words (33 bytes each); empty: "".
    void (*titleWords)(char words[3][33]) = nullptr;
    // An online side's name colour with the alpha (empty: white), and its
    // icon pair (empty: group and variant -1).
    uint32_t (*nameColour)(int32_t side, int32_t alpha) = nullptr;
    void (*iconPair)(int32_t flag, int32_t side, int32_t* group, int32_t* variant) = nullptr;
};
void PlayerBoard_SetServices(const PlayerBoardServices& services);
const PlayerBoardServices& PlayerBoard_Services();

// The list cards and their rows queue into (null: the default 2D list).
void PlayerBoard_SetDrawList(DxDrawList* list);
DxDrawList* PlayerBoard_DrawList();

class CPlayerBoard {
public:
    CPlayerBoard();
    virtual ~CPlayerBoard();
    CPlayerBoard(const CPlayerBoard&) = delete;
    CPlayerBoard& operator=(const CPlayerBoard&) = delete;

    // Each makes one part's picture ready for its id: the table's picture,
    // borrowed; with sharedOnly, id 0's when the table lacks the id (false
    // when it lacks 0 too, the picture left as it was); otherwise a
    // picture loaded for the id, else for id 0, owned. Resolving again
    // without a release overwrites the stored picture, which owners release
    // first.
    bool ResolveFrame(bool sharedOnly) { return ResolvePart(kBoardTableFrame, sharedOnly); }
    bool ResolvePanel(bool sharedOnly) { return ResolvePart(kBoardTablePanel, sharedOnly); }
    bool ResolveChara(bool sharedOnly) { return ResolvePart(kBoardTableChara, sharedOnly); }
    bool ResolveBase(bool sharedOnly) { return ResolvePart(kBoardTableBase, sharedOnly); }
    bool ResolvePart(int32_t kind, bool sharedOnly);
    // The asked ones in the order frame, panel, character, base; true when
    // every one that ran did (true when none ran).
    bool ResolveParts(bool sharedOnly, bool frame, bool panel, bool chara, bool base);
    // Layouts 3, 5, 6 and those outside 0-17 need no pictures; the others
    // resolve all four (no early stop).
    bool IsReady(bool sharedOnly);
    // With clearIds the four ids go to 0; owned pictures are released,
    // borrowed ones stay.
    void ReleaseTextures(bool clearIds);
    void Release() { ReleaseTextures(true); }
    bool IsLocalPlayer() const { return relation == 1; }

    std::string FormatScoreLine() const;
    std::string FormatRecordLine() const;

    // Queues the card by its layout into the card draw list.
    void Draw();

    int32_t layoutKind = 0;
    std::array<int32_t, kBoardPictureKinds> partId{};  // frame, panel, character, base
    int32_t score = 0;    // below 0: no score line
    int32_t matches = 0;  // below 0: no record line
    int32_t wins = 0;
    int32_t extraValue = 0;  // for the online lists; never drawn
    int32_t iconGroup = 0;
    int32_t iconVariant = -1;  // -1: no icon
    uint8_t alertFlag = 0;     // layouts 7-17 draw the name red (yellow wins)
    char nameText[64] = {};
    char titleText[64] = {};
    char commentText[128] = {};
    char guildText[128] = {};  // clearing leaves it: owners of layouts 0 and 1 write it
    char spareText[128] = {};
    char rowText[kBoardRows][kBoardRowTextBytes] = {};
    std::array<uint8_t, kBoardRows> rowKind{};
    std::array<PlayerBoardRowValues, kBoardRows> rowValues{};
    int32_t posX = 0, posY = 0;
    int32_t layer = 100;  // pictures; texts and icons at layer + 1
    int32_t alpha = 255;
    // The layout-6 text colour: blue, green, red, spare.
    std::array<uint8_t, 4> textColour{255, 255, 255, 255};
    int32_t relation = 0;  // 1 the local player, 2 another player, 0 unset
    uint8_t dimmed = 0;    // layout 6 at half brightness
    std::array<DxTexHandle, kBoardPictureKinds> partTexture{};
    std::array<uint8_t, kBoardPictureKinds> partOwned{};
    uint64_t accountId = 0;  // layouts 7-17 show this user's store display name
};

// The content of a card back to its clear state: ids, counters, texts but
// the guild, rows 0, no icon, white, unset relation; layout, position,
// layer, alpha, guild text, extra value and pictures stay.
void PlayerBoardData_Clear(CPlayerBoard& card);

// Where the battle and result screens show the side cards.
constexpr int32_t kBoardSideCardTop = 520;
// The card of battle side 0 or 1 from its player-result record, its
// top-left corner at (x, top): icon and display name, with rows the
// record's three info rows, then the four pictures given.
void PlayerBoard_DrawSideCard(int32_t side, bool rows, int32_t x, int32_t top, DxTexHandle frame, DxTexHandle panel,
                              DxTexHandle chara, DxTexHandle base, int32_t alpha);
