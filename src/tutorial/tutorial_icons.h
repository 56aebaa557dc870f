// Lesson attribute icons: the menu and the lesson overlay show a lesson's
// filter and its kind bits ("itemtype") as icons cut from the tutorial skin
// (grpdat/System/tutorial00), queued into the default draw list at the
// given position, colour and layer.
//
// Each returns the width it takes, whether or not it drew: colour 0 only
// measures, and without the skin (or for a value whose cell lies below the
// skin) the space is kept but nothing is drawn. The icons are 32 pixels
// tall; a smaller height (a list row's) draws them shrunk to it, their
// widths in proportion.
#pragma once
#include <cstdint>

constexpr int32_t kTutorialIconFullHeight = 32;

// One 80-pixel icon for a filter above 0; 80, or 0 for filter 0 or less.
int32_t TutorialIcons_DrawFilter(int32_t filter, int32_t x, int32_t y, uint32_t colour, int32_t layer,
                                 int32_t height = kTutorialIconFullHeight);
// One 144-pixel icon for each of bits 0-3 set in itemtype, in bit order,
// side by side; the total width (0 for itemtype 0 or less). Higher bits have
// no icon.
int32_t TutorialIcons_DrawItemType(int32_t itemtype, int32_t x, int32_t y, uint32_t colour, int32_t layer,
                                   int32_t height = kTutorialIconFullHeight);
// The 144-pixel icon of one kind bit; 144, or 0 for a negative bit.
int32_t TutorialIcons_DrawOne(int32_t bit, int32_t x, int32_t y, uint32_t colour, int32_t layer);
