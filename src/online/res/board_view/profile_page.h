// The profile tab of the board view: the player's profile picture and one
// count on the left, and on the right a column of sections from the top:
// the player's card, its title, the total of three match counts and each
// of them, the favourite fighter with its picture and value, the win rate
// and the level. Labels stand on the left of the column, values end at its
// right edge.
//
// What the record's counters are here: counter 4 the count under the
// picture; counters 5, 1 and 6 the three match counts c1, c2 and c3;
// counter 2 the wins p of the c2 matches that make the win rate; counter 3
// the level. Every count is held to 999999 and the level to 999 as it is
// drawn; a profile picture outside 0-31 is not drawn.
//
// The two section titles stand over backdrops ("Parts" of
// network_playerinfo101) drawn beneath the texts.
//
// Game thread only.
#pragma once
#include <cstdint>

#include "online/res/board_loader.h"
#include "online/res/board_view/board_record.h"
#include "online/rows/chara_image.h"
#include "sprite/pani_anime.h"

constexpr int32_t kProfileNoteRow = 103;
constexpr int32_t kProfileNoteX = 230, kProfileNoteY = 487;
constexpr uint32_t kProfileTitleColour = 0xFFFFE800u;
constexpr int32_t kProfileLabelX = 30;
constexpr int32_t kProfileValueRight = 490;
constexpr int32_t kProfileLevelRight = 475;
// The view's column.
constexpr int32_t kProfileColumnX = 570, kProfileColumnY = 0;

// The labels' x for the column's x and the width a section left: a
// negative width moves them left by it.
int32_t NetProfilePage_LabelX(int32_t x, int32_t width);

class NetProfilePage {
public:
    NetProfilePage() = default;
    ~NetProfilePage() { Reset(); }
    NetProfilePage(const NetProfilePage&) = delete;
    NetProfilePage& operator=(const NetProfilePage&) = delete;

    // The cursor back to 0, the picture and both "Parts" plates let go.
    void Reset();
    // Reset, then both plates built over the online menus' pattern.
    void Init();
    // The page with the column at (x, y + 140) from the record (its limits
    // applied) and its card, drawn once the card is ready.
    void Draw(int32_t x, int32_t y, const BoardRecord& record, NetBoardSlot& card);

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t lineHeight = 0;
    NetCharaImage picture;
    CPaniData_AnimeManager plates[2];
    bool built[2] = {};

private:
    void Advance(int32_t height) {
        y += lineHeight;
        lineHeight = height;
    }
    void Label(int32_t atY, int32_t row, bool title) const;
    void Plate(int32_t index, int32_t layer);
};
