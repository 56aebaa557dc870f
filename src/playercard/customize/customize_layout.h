// Where the customize screens stand on the 1280 x 720 screen: the card
// preview on the right of every screen, the menus' balance and help box,
// and the list screens' rows, board, scroll bar and titles on the left.
#pragma once
#include <cstdint>

constexpr int32_t kCustomizeCardX = 744, kCustomizeCardY = 144;
constexpr int32_t kCustomizeGuideLayer = 36;

// The top menu and the card menus.
constexpr int32_t kCustomizeMenuCardLayer = 21, kCustomizeMenuBalanceLayer = 20;
constexpr int32_t kCustomizeHelpX = 190, kCustomizeHelpY = 580, kCustomizeHelpLayer = 16;

// The item lists and the info-row chooser: the rows, their board, the list
// title and its empty-list line, the scroll bar, the card as it is now below
// the preview, and a page of rows.
constexpr int32_t kCustomizeRowX = 88, kCustomizeRowTop = 154, kCustomizeRowStep = 40;
constexpr int32_t kCustomizeBoardX = 64, kCustomizeBoardTop = 164;
constexpr int32_t kCustomizeTitleX = 355, kCustomizeTitleY = 88, kCustomizeEmptyX = 349, kCustomizeEmptyY = 334;
constexpr int32_t kCustomizeBarX = 682, kCustomizeBarY = 156, kCustomizeBarHeight = 490;
constexpr int32_t kCustomizeCurrentY = 414, kCustomizeListCardLayer = 18, kCustomizePageStep = 12;
