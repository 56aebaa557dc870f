// The talk balloons of the battle: each fighter's BtlTalk record
// (chara/objects/battle_talk.h) as the script natives fill it and the battle
// frame draws it. A balloon stands at a screen position, or follows the
// object it is joined to; it is drawn while its remaining frames are not 0,
// its text centred over the point and kept 48 pixels inside the screen's
// edges, with an outline, or on a translucent box for battle messages.
#pragma once
#include <cstdint>

struct BtlTalk;
struct BtlMessageShow;
class CHARA_DATA;

constexpr int32_t kBtlTalkLayer = 717;
constexpr int32_t kBtlTalkDefaultFontSize = 18;

// Gives every fighter in the pool its record, cleared: the battle's round
// set-up calls it after the fighters are made again.
void BtlTalk_PrepareFighters();
// A script's message: the anchor dropped, then a negative time clears the
// record; otherwise the position, the text (cut to what fits), the time,
// font size 0 and the kind's flags.
void BtlTalk_Show(BtlTalk& talk, const BtlMessageShow& show);
// Joins the balloon to an object (none: drops the anchor), keeping it where
// it is seen now.
void BtlTalk_Follow(BtlTalk& talk, CHARA_DATA* anchor);
// Queues one balloon when it is shown and the pass draws it: `drawFlag` is
// the frame's, which kAlwaysDrawn balloons do without.
void BtlTalk_Draw(const BtlTalk& talk, bool drawFlag);
// Every pool fighter's balloon; two lines on one row are kept apart.
void BtlTalk_DrawAll(bool drawFlag);

// A line's place on the screen: its text's left, top, width and height.
struct BtlTalkSpan {
    int32_t left = 0, top = 0, width = 0, height = 0;
};
// Two lines whose rows cross and whose texts come closer than 16 pixels
// are moved apart, each by half, the screen's edges (48 pixels in) holding
// one back and making the other take the rest; lines too wide to part
// stay as close as the edges let them.
void BtlTalk_KeepApart(BtlTalkSpan& a, BtlTalkSpan& b);

// The script natives' message hooks and the character update's step.
void BtlTalk_InstallServices();
