/*
 * Draws the profile page of a board record: a note, count and picture at fixed places, then a
 * column of card, counts, favourite fighter, rate and level. Init builds the two title plates and
 * has to run before they can appear; Reset releases them. Draw walks the column by moving the
 * shared y and lineHeight, and Label and Plate place themselves from that running position, so the
 * order of the steps in Draw is the layout.
 */
#include "online/res/board_view/profile_page.h"

#include <algorithm>

#include "online/res/board_view/board_pages.h"
#include "online/res/board_view/board_window.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "online/rows/value_cells.h"
#include "online/ui/net_font.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr const char* kPlateAnime = "Parts";
constexpr const char* kPlatePatterns = "network_playerinfo%03d";
constexpr int32_t kPlateFrame = 101;
constexpr uint32_t kProfileCountLimit = 999999;
constexpr int32_t kTitleIndent = 12;
constexpr int32_t kPlateDrop = 13;
constexpr int32_t kTotalGap = 20;
constexpr int32_t kCountGap = 15;
constexpr int32_t kCardKindLayer = 3;
constexpr int32_t kPictureLayer = 2;
constexpr int32_t kProfileTextLayer = 3;
constexpr int32_t kFavouriteLabelDrop = 14;
constexpr int32_t kFavouritePictureX = 442;
constexpr int32_t kFavouriteValueRight = 434;
constexpr int32_t kFavouriteValueDrop = 12;
constexpr int32_t kPictureHalf = 24;

// Rows of the ranking text table, handed to Label. The three count labels must stay consecutive,
// as Draw adds its loop index to the first.
enum ProfileRow : int32_t {
    kCardPlateRow = 45,
    kRateRow = 47,
    kLevelRow = 48,
    kTotalRow = 97,
    kCountRows = 98,  // 98-100
    kSectionTitleRow = 101,
    kFavouriteRow = 102,
};

// The counters the page shows (see the header).
enum ProfileCounter : int32_t {
    kRateWins = 1,
    kLevel = 2,
    kPageCount = 3,
    kFirstCount = 4,
    kSecondCount = 0,
    kThirdCount = 5,
};

// The cast comes before the limit, so a negative counter shows as the limit and not as zero: -1
// becomes 4294967295, then 999999.
uint32_t ProfileCapped(int32_t value) { return std::min(uint32_t(value), kProfileCountLimit); }

// The base is read at each call, so the page follows the window when its owner opens it on another
// layer.
int32_t ProfileLayer(int32_t above) { return NetBoardWindow_LayerBase() + above; }

// The page's text style: font 3 for the shipped languages, else 0.
template <typename Draw>
void InPageStyle(uint32_t colour, Draw draw) {
    // The style is a local that the holder links to, so all drawing in this style has to happen
    // inside the callback, before the release.
    NetTextStyle style;
    style.SetDefaultHeight();
    style.SetColourValue(colour);
    style.SetFontValue(NetLangFontCell_Font());
    NetTextStyleRef holder;
    holder.Link(&style);
    holder.Apply();
    draw(holder);
    holder.Release();
}

}  // namespace

// Only a negative width moves the label, to the left by that amount; zero or a positive width
// leaves it at the fixed indent.
int32_t NetProfilePage_LabelX(int32_t x, int32_t width) { return x + std::min(width, 0) + kProfileLabelX; }

void NetProfilePage::Reset() {
    x = y = width = lineHeight = 0;
    picture.Release();
    for (int32_t i = 0; i < 2; ++i) {
        // The flag guards the release, so a reset before Init, or a second one in a row, skips the
        // plates.
        if (built[i]) plates[i].Release();
        built[i] = false;
    }
}

void NetProfilePage::Init() {
    // Releases plates from an earlier Init before new ones are created in the same slots.
    Reset();
    // With the menu patterns not loaded, the plates are built with a null pattern and still count
    // as built.
    CPaniData* pattern = g_NetMenuRes.patMenu.loaded ? &g_NetMenuRes.patMenu.data : nullptr;
    for (int32_t i = 0; i < 2; ++i) {
        CPaniData_Anime* plate = PaniAnime_CreateNamed(&plates[i], pattern, kPlateAnime, 1);
        PaniAnime_AddNumberedFrames(kPlatePatterns, plate, kPlateFrame, 1, 1);
        built[i] = true;
    }
}

void NetProfilePage::Label(int32_t atY, int32_t row, bool title) const {
    InPageStyle(title ? kProfileTitleColour : 0xFFFFFFFFu, [&](NetTextStyleRef&) {
        // Titles keep their own indent whatever the width; other labels go through the width rule.
        const int32_t left = title ? x + kTitleIndent : NetProfilePage_LabelX(x, width);
        NetFont_DrawTaggedText(left, atY, g_NetMenuRes.Text(kNetRankingText, row), ProfileLayer(kProfileTextLayer));
    });
}

// Each title has its own plate object because both are drawn in one pass at different heights. The
// position is set again at each draw, as it comes from the current x and y.
void NetProfilePage::Plate(int32_t index, int32_t layer) {
    if (!built[index]) return;
    if (CPaniData_Anime* plate = plates[index].GetAnime(kPlateAnime)) {
        plate->offsetX = x;
        plate->offsetY = y + kPlateDrop;
        plate->priority = layer;
        plate->visible = 1;
    }
    plates[index].Draw();
}

// Order matters here: the fixed-place items don't use the running position, but each Label and
// Plate call after them does, so x and y are set before the first of those.
void NetProfilePage::Draw(int32_t pageX, int32_t pageY, const BoardRecord& record, NetBoardSlot& card) {
    // The note and the count under the profile picture.
    InPageStyle(kProfileTitleColour, [&](NetTextStyleRef&) {
        NetFont_DrawTaggedText(kProfileNoteX, kProfileNoteY, g_NetMenuRes.Text(kNetRankingText, kProfileNoteRow),
                               ProfileLayer(kProfileTextLayer));
    });
    InPageStyle(0xFFFFFFFFu, [&](NetTextStyleRef& holder) {
        NetStyledCell_DrawCountAtFixed(holder, ProfileCapped(record.counters[kPageCount]), ProfileLayer(kProfileTextLayer));
    });
    NetMenu_DrawProfileChara(BoardRecord_ProfilePicture(record), ProfileLayer(kPictureLayer));

    x = pageX;
    y = pageY + kBoardPageTop;
    width = 0;
    lineHeight = 0;
    // The card and its title plate.
    Advance(192);
    if (card.IsReady()) {
        // Lives only for this block, so it is gone before the labels below are drawn.
        NetBoardLiteralTexts literal;
        card.Draw(x, y, 255, ProfileLayer(kCardKindLayer));
    }
    Advance(18);
    Label(y, kCardPlateRow, true);
    Plate(0, ProfileLayer(kPictureLayer));
    Advance(15);
    // The total and the three counts.
    const int32_t counts[3] = {record.counters[kFirstCount], record.counters[kSecondCount],
                               record.counters[kThirdCount]};
    // Each count is capped before adding, so the sum stays below 3000000 and cannot wrap. The sum
    // is then capped too: 600000, 500000 and 0 give 1100000, shown as 999999, so the total can be
    // less than its rows add up to.
    const uint32_t total = std::min(ProfileCapped(counts[0]) + ProfileCapped(counts[1]) + ProfileCapped(counts[2]), kProfileCountLimit);
    Advance(30);
    Label(y, kTotalRow, false);
    InPageStyle(0xFFFFFFFFu, [&](NetTextStyleRef& holder) {
        NetStyledCell_DrawCountWithUnitRight(holder, x + kProfileValueRight, y, total, kTotalGap, ProfileLayer(kProfileTextLayer));
    });
    for (int32_t i = 0; i < 3; ++i) {
        Advance(2);
        Advance(16);
        // Index 0 to 2 picks text rows 98 to 100, in the same order as the counts array.
        Label(y, kCountRows + i, false);
        InPageStyle(0xFFFFFFFFu, [&](NetTextStyleRef& holder) {
            NetStyledCell_DrawCountWithUnitRight(holder, x + kProfileValueRight, y, ProfileCapped(counts[i]), kCountGap,
                                                 ProfileLayer(kProfileTextLayer));
        });
    }
    Advance(40);
    // The favourite fighter.
    Advance(18);
    Label(y, kSectionTitleRow, true);
    Plate(1, ProfileLayer(kPictureLayer));
    Advance(2);
    Advance(48);
    Label(y + kFavouriteLabelDrop, kFavouriteRow, false);
    // Loaded from the record at every draw, so a changed favourite shows without another Init.
    picture.Load(record.favouriteChara, record.favouriteParam);
    // Centres the picture on the line: half the line height less half the picture, which is 0 for
    // a line of 48.
    picture.DrawWithPalette(x + kFavouritePictureX, y + lineHeight / 2 - kPictureHalf, 0, 0xFFFFFFFFu,
                            ProfileLayer(kProfileTextLayer));
    InPageStyle(0xFFFFFFFFu, [&](NetTextStyleRef& holder) {
        NetListCell_DrawInt(holder, x + kFavouriteValueRight, y + kFavouriteValueDrop, record.favouriteValue,
                            ProfileLayer(kProfileTextLayer));
    });
    // The win rate and the level.
    y += lineHeight + 2;
    // Set only after y has moved past the favourite's taller line; setting it earlier would pull
    // the rate row up into that line.
    lineHeight = 16;
    Label(y, kRateRow, false);
    InPageStyle(0xFFFFFFFFu, [&](NetTextStyleRef& holder) {
        // The first count passed is the same counter that the second count row shows.
        NetStyledCell_DrawRateRightWide(holder, x + kProfileValueRight, y,
                                        ProfileCapped(record.counters[kSecondCount]), ProfileCapped(record.counters[kRateWins]),
                                        ProfileLayer(kProfileTextLayer));
    });
    // The rate row's height of 16 plus the gap of 2 puts the level 18 below it.
    y += lineHeight + 2;
    lineHeight = 16;
    Label(y, kLevelRow, false);
    InPageStyle(0xFFFFFFFFu, [&](NetTextStyleRef& holder) {
        NetStyledCell_DrawSmallCountWithUnit(holder, x + kProfileLevelRight, y, uint32_t(record.counters[kLevel]),
                                             ProfileLayer(kProfileTextLayer));
    });
}
