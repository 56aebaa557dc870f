// The battle cockpit on the recording device: the fade and slide, the life
// bar with its trail, the SP meter, the round timer and label, the portrait
// shake, the draw-state rule, the snapshot, and the battle's feed.
#include <cstring>
#include <utility>
#include <vector>

#include "battle/hud/cockpit_feed.h"
#include "battle/hud/cockpit_life_gauge.h"
#include "battle/hud/cockpit_player_info.h"
#include "battle/hud/cockpit_portrait.h"
#include "battle/hud/cockpit_round_info.h"
#include "battle/hud/cockpit_services.h"
#include "battle/hud/cockpit_sp_meter.h"
#include "battle/hud/cockpit_win_count.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "battle/records/fighter_sp_gauges.h"
#include "battle/records/net_session_state.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/side_gauge_services.h"
#include "cockpit_fixture.h"
#include "files/byte_writer.h"

namespace {

// The expected values follow alpha * level / 10000 with the fraction dropped: 255 * 40 / 10000 is
// 1.02 and gives 1, while 255 * 39 / 10000 is 0.99 and gives 0. An alpha above 255 is held at 255,
// so 300 at level 10000 comes out as 255.
TEST_F(CockpitTest, FadeAlphaFollowsTheLevel) {
    struct Case {
        int32_t level, alpha, expected;
    } cases[] = {
        {39, 255, 0}, {39, 128, 0}, {40, 255, 1}, {10000, 300, 255}, {10000, 255, 255}, {10000, 128, 128},
    };
    for (const Case& c : cases) {
        cockpit->level = c.level;
        EXPECT_EQ(cockpit->FadeAlpha(c.alpha), c.expected) << "level " << c.level << " alpha " << c.alpha;
    }
    // Level 39 is the highest at which even alpha 255 fades to nothing. The cockpit counts as out
    // of view there, so the slide stands at its whole distance.
    cockpit->level = 39;
    EXPECT_EQ(cockpit->SlideOffset(), kCockpitSlideDistance);
}

// Entry i of offsets belongs to update i + 1. The first 30 updates must leave the cockpit at the
// whole distance, update 33 must find it part-way, and update 75 must find it at rest in place
// with the fade idle and the level full.
TEST_F(CockpitTest, ShowFromOutOfViewWaitsThenSlidesInAndEndsInPlace) {
    // Hide with one update brings the cockpit to an idle fade at level 0. The two ASSERTs hold
    // that starting point, because the wait counted below applies to a Show that begins out of
    // view.
    cockpit->Hide(true);
    cockpit->Update();
    ASSERT_EQ(cockpit->fadeMode, kCockpitFadeIdle);
    ASSERT_EQ(cockpit->level, 0);
    cockpit->Show(false);
    std::vector<int32_t> offsets;
    for (int32_t update = 1; update <= 75; ++update) {
        cockpit->Update();
        offsets.push_back(cockpit->SlideOffset());
    }
    for (int32_t i = 0; i < 30; ++i) EXPECT_EQ(offsets[size_t(i)], kCockpitSlideDistance) << "update " << i + 1;
    // In view a few updates later, part-way along the slide.
    EXPECT_GT(offsets[32], 0);
    EXPECT_LT(offsets[32], kCockpitSlideDistance);
    // std::greater lets equal neighbours pass, so this checks that the offset does not grow again
    // from update 32 on, not that it shrinks at every update.
    EXPECT_TRUE(std::is_sorted(offsets.begin() + 31, offsets.end(), std::greater<>()));
    EXPECT_EQ(offsets.back(), 0);
    EXPECT_EQ(cockpit->fadeMode, kCockpitFadeIdle);
    EXPECT_EQ(cockpit->level, kCockpitLevelFull);
}

// Hide(false) drops the level to 0 in a single update, though the slide value itself has moved by
// only one step.
TEST_F(CockpitTest, HideWithoutSlideTakesEffectOnTheFirstUpdate) {
    cockpit->slide = 0.25f;
    cockpit->Hide(false);
    cockpit->Update();
    // One step is 1/35, about 0.029, so the slide goes from 0.25 to about 0.279. SlideOffset still
    // gives the whole distance below, because at level 0 the level decides and not the slide.
    EXPECT_FLOAT_EQ(cockpit->slide, 0.25f + 1.0f / 35.0f);
    EXPECT_EQ(cockpit->level, 0);
    EXPECT_EQ(cockpit->fadeMode, kCockpitFadeIdle);
    EXPECT_EQ(cockpit->SlideOffset(), kCockpitSlideDistance);
}

// Both bars are 440 wide and keep their inner end fixed. The left one runs from 144 to 584 and
// loses its outer part as life falls; the right one starts at 696, the mirror of 584 on a screen
// 1280 wide.
TEST_F(CockpitTest, LifeBarEmptiesTowardsTheCentre) {
    CBCockpit_HP& left = *cockpit->life[0];
    CBCockpit_HP& right = *cockpit->life[1];
    left.life = 0.5f;
    right.life = 1.0f;
    right.colourFlag = 1;
    right.time = 25.0f;  // a whole strip scrolled: the scroll is back at 0
    left.Update();
    right.Update();
    // The time is set a second time so that the scroll being drawn is the one the source checks
    // count on, whatever Update did to it.
    right.time = 25.0f;
    // The left side is queued first, so strips[0] below is the left bar's and strips[1] the right
    // one's.
    for (CBCockpit_HP* side : {&left, &right}) {
        side->DrawSheen();
        side->Draw();
    }
    const auto rects = Queued();
    const auto strips = From(rects, kCockpitTexBars, 160);
    ASSERT_EQ(strips.size(), 2u);
    // Half life is 220 of the 440 pixels, and the left bar keeps its right end at 584, so it
    // starts at 364. Its source starts 220 texels in as well, as far as the drawn part starts past
    // 144.
    EXPECT_EQ(strips[0].x, 144 + 440 - 220);
    EXPECT_EQ(strips[0].y, 59);
    EXPECT_EQ(strips[0].h, 18);
    EXPECT_EQ(strips[0].blend, 2);
    EXPECT_EQ(strips[0].sx, 220);
    EXPECT_EQ(strips[1].x, 696);
    EXPECT_EQ(strips[1].sx, 0);
    EXPECT_EQ(strips[1].w, 440);
    // The left overlay is read mirrored; a full bar takes row 0 whatever
    // its colour flag.
    const auto leftOverlay = From(rects, kCockpitTexBars, 16);
    ASSERT_EQ(leftOverlay.size(), 1u);
    EXPECT_EQ(leftOverlay[0].x, 364);
    // The fixture reports a mirrored source with a negative width: it starts at texel 219 and runs
    // 220 texels back, which takes it through texel 0.
    EXPECT_EQ(leftOverlay[0].sx, 219);
    EXPECT_EQ(leftOverlay[0].sw, -220);
    ASSERT_EQ(From(rects, kCockpitTexBars, 0).size(), 1u);
    EXPECT_EQ(From(rects, kCockpitTexBars, 32).size(), 0u);
    EXPECT_EQ(From(rects, kCockpitTexGauge, 0).size(), 1u);  // the frames
    EXPECT_EQ(From(rects, kCockpitTexGauge, 32).size(), 1u);
}

// The trail closes 15 % of its gap to the target with each call while it is above the target,
// lands on the target once that step would be too small, and takes a higher target at once.
TEST_F(CockpitTest, TrailEasesDownAndJumpsUp) {
    CBCockpit_HP& hp = *cockpit->life[0];
    hp.trail = 1.0f;
    hp.trailTarget = 0.5f;
    hp.EaseTrail();
    // The gap is 0.5, so the step is 0.075 and the trail comes to 0.925.
    EXPECT_FLOAT_EQ(hp.trail, 1.0f - 0.5f * 0.15f);
    // The gap is 0.0004 and 15 % of it is 0.00006. Without a least step the trail would creep
    // towards its target instead of arriving.
    hp.trail = 0.5004f;  // 15 % of the gap is below the least step
    hp.EaseTrail();
    EXPECT_FLOAT_EQ(hp.trail, 0.5f);
    hp.trailTarget = 0.8f;
    hp.EaseTrail();
    EXPECT_FLOAT_EQ(hp.trail, 0.8f);
    // Life 0 draws no bar, but the trail to the target and the frame.
    hp.life = 0.0f;
    hp.trail = 0.25f;
    hp.Update();
    // Update may move the trail, so it is set again to make the drawn width known: 0.25 of 440 is
    // 110, and with the right end kept at 584 the trail starts at 474.
    hp.trail = 0.25f;
    hp.Draw();
    const auto rects = Queued();
    EXPECT_EQ(From(rects, kCockpitTexBars, 160).size(), 0u);
    const auto trail = From(rects, kCockpitTexBars, 48);
    ASSERT_EQ(trail.size(), 1u);
    EXPECT_EQ(trail[0].x, 144 + 440 - 110);
    EXPECT_EQ(trail[0].w, 110);
    EXPECT_EQ(From(rects, kCockpitTexGauge, 0).size(), 1u);
}

TEST_F(CockpitTest, APictureThatDidNotLoadDrawsNothing) {
    // A null entry in textures stands for a picture that did not load. The handle is released
    // before the entry is cleared, since the cockpit no longer holds it afterwards.
    DxTex_Release(cockpit->textures[kCockpitTexBars]);
    cockpit->textures[kCockpitTexBars] = nullptr;
    cockpit->life[0]->life = 1.0f;
    cockpit->life[0]->Update();
    cockpit->life[0]->Draw();
    const auto rects = Queued();
    ASSERT_EQ(rects.size(), 1u);  // the frame alone
    EXPECT_EQ(rects[0].texture, kCockpitTexGauge);
}

// Both sides are drawn each time, so two rounds give four slots in all. A win that is counted but
// not yet in shownCount still leaves its slot empty; once revealed, it turns one of the four empty
// slots into an icon.
TEST_F(CockpitTest, WinMarksShowOnceRevealedAndOnlyForUpToThreeRounds) {
    struct Case {
        const char* name;
        int32_t rounds;
        bool revealed;
        size_t plates, emptySlots, icons;
        int32_t plateX;
    };
    const Case cases[] = {
        {"a mark not yet revealed leaves its slot empty", 2, false, 2, 4, 0, 450},
        {"a revealed mark shows its icon", 2, true, 2, 3, 1, 450},
        {"more than three rounds: the plate alone, out of the way", 4, true, 2, 0, 0, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BtlWinMarkRecord& marks = cockpit->winCount->marks;
        // The record is set anew for each case, so that the count and the rounds of one case do
        // not reach the next.
        marks = BtlWinMarkRecord{};
        for (int32_t side = 0; side < 2; ++side) marks.sides[side].rounds = c.rounds;
        marks.sides[0].count = 1;
        marks.sides[0].kinds[0] = kWinMarkPerfect;
        marks.sides[0].shownCount = c.revealed ? 1 : 0;
        cockpit->winCount->Draw();
        const auto rects = Queued();
        const auto plates = From(rects, kCockpitTexGauge, 208);
        ASSERT_EQ(plates.size(), c.plates);
        EXPECT_EQ(plates[0].x, c.plateX);
        const auto slots = From(rects, kCockpitTexGauge, 472);
        // The slots and the icons share row 472 of the gauge sheet and are told apart by their
        // column: 0 is the empty slot and 72 the icon of a perfect win.
        EXPECT_EQ(size_t(std::count_if(slots.begin(), slots.end(), [](const QueuedRect& r) { return r.sx == 0; })),
                  c.emptySlots);
        EXPECT_EQ(size_t(std::count_if(slots.begin(), slots.end(), [](const QueuedRect& r) { return r.sx == 72; })),
                  c.icons);
    }
    // The first check below leans on the last case, which left side 0 at four rounds. Reordering
    // the cases, or adding one after it, changes what GetMarkPosition is asked here.
    int32_t x = 0, y = 0;
    EXPECT_FALSE(cockpit->winCount->GetMarkPosition(0, 0, x, y)) << "no slots past three rounds";
    // Only side 1 is brought down to three rounds, the most that still has slots, and index 2 is
    // then its last slot.
    cockpit->winCount->marks.sides[1].rounds = 3;
    ASSERT_TRUE(cockpit->winCount->GetMarkPosition(1, 2, x, y));
    EXPECT_EQ(x, 726);
    EXPECT_EQ(y, 76);
}

TEST_F(CockpitTest, SkillTrainingDrawsNoLifeBarsPortraitsOrRoundInfo) {
    Build(kCockpitSkillTraining);
    // With life 0 the bar is not drawn in any case, so the side is given full life to make its
    // absence below mean something.
    cockpit->life[0]->life = 1.0f;
    cockpit->Draw();
    for (const QueuedRect& r : Queued()) {
        // Life bars stand at y 59, so the limit of 100 separates the top of the screen from the SP
        // meters, which this kind may still draw and which use the same two sheets.
        EXPECT_NE(r.texture, kCockpitTexTop);
        EXPECT_FALSE(r.texture == kCockpitTexBars && r.y < 100) << "life bar at " << r.x;
        EXPECT_FALSE(r.texture == kCockpitTexGauge && r.y < 100) << "top piece at " << r.x << ", " << r.y;
    }
}

TEST_F(CockpitTest, MeterShowsWholeBarsThePartialBarAndThePercent) {
    CBCockpit_Reactor& meter = *cockpit->meter[0];
    meter.maximum = 30000;
    meter.value = 29999;
    meter.Update();
    // The time is put back to 0 after Update, so that the drawn pieces do not depend on how far
    // the animation has moved.
    meter.time = 0.0f;
    meter.Draw();
    const auto rects = Queued();
    const auto lit = From(rects, kCockpitTexBars, 112);
    ASSERT_FALSE(lit.empty());
    int32_t litWidth = 0;
    // The lit part may be queued in more than one piece, so the widths are added up before they
    // are compared.
    for (const QueuedRect& r : lit) litWidth += r.w;
    EXPECT_EQ(litWidth, 197);
    // The lit part of the left meter lies against the right end of the bar: it ends at 114 + 296 =
    // 410 and so starts at 213.
    EXPECT_EQ(lit[0].x, 114 + 296 - 197);
    const auto partial = From(rects, kCockpitTexBars, 96);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].w, 295);
    // "299.99": three large digits, the point and two small digits.
    std::vector<std::pair<int32_t, int32_t>> glyphs;  // x, source x
    // Row 400 holds the large glyphs and row 432 the small ones, each in cells 24 wide, so the
    // source x divided by 24 names the glyph; 11 is the point. On screen large digits stand 15
    // apart, the point 10 after the last of them, and small digits 12 apart.
    for (const QueuedRect& r : rects)
        if (r.texture == kCockpitTexGauge && (r.sy == 400 || r.sy == 432)) glyphs.emplace_back(r.x, r.sx);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{110, 2 * 24},  {125, 9 * 24}, {140, 9 * 24},
                                                               {150, 11 * 24}, {158, 9 * 24}, {170, 9 * 24}};
    EXPECT_EQ(glyphs, expected);
    EXPECT_EQ(From(rects, kCockpitTexGauge, 128).size(), 2u);  // separators between three bars
}

// The warning starts with its level at 0 and climbing by 16 an update. Setting the timer back to
// 11 has to clear the level as well as the flag, or a part of the blink would stay.
TEST_F(CockpitTest, TimerWarnsBelowEleven) {
    CBCockpit_Info& info = *cockpit->info;
    info.SetTimer(11.0f);
    EXPECT_EQ(info.warning, 0);
    info.SetTimer(10.0f);
    EXPECT_EQ(info.warning, 1);
    EXPECT_EQ(info.warningStep, 16);
    EXPECT_EQ(info.warningLevel, 0);
    // Fifteen updates reach 240. The sixteenth would give 256, so the level is held at 255 and the
    // step turns round to -16.
    for (int32_t i = 0; i < 16; ++i) info.Update();
    EXPECT_EQ(info.warningLevel, 255);
    EXPECT_EQ(info.warningStep, -16);
    info.SetTimer(11.0f);
    EXPECT_EQ(info.warning, 0);
    EXPECT_EQ(info.warningLevel, 0);
}

// The label counts rounds from 0: label 2 takes the cell at 16 * 19, which holds the digit 3,
// together with the matching suffix at 32 * 13. A time of 10.5 shows as 10.
TEST_F(CockpitTest, RoundInfoDrawsDigitsAndTheRoundLabel) {
    CBCockpit_Info& info = *cockpit->info;
    info.SetRoundLabel(2);
    info.SetTimer(10.5f);
    info.Draw();
    auto rects = Queued();
    // Row 208 of the sheet holds the win plate as well as the timer digits. Only the round info is
    // drawn here, so each rectangle found in that row is a digit.
    const auto digits = From(rects, kCockpitTexGauge, 208);
    ASSERT_EQ(digits.size(), 2u);
    EXPECT_EQ(digits[0].x, 610);
    EXPECT_EQ(digits[0].sx, 32);
    EXPECT_EQ(digits[1].x, 638);
    EXPECT_EQ(digits[1].sx, 0);
    const auto label = From(rects, kCockpitTexGauge, 304);
    ASSERT_EQ(label.size(), 2u);
    EXPECT_EQ(label[0].sx, 16 * 19);  // the digit glyph
    EXPECT_EQ(label[1].sx, 192);      // the round word
    const auto suffix = From(rects, kCockpitTexGauge, 192);
    ASSERT_EQ(suffix.size(), 1u);
    EXPECT_EQ(suffix[0].sx, 32 * 13);

    // The digit cells end at 9, which label 8 uses, so label 9 has none and nothing may come from
    // the row of the round digit and word. The time of 120 also ends the warning, which leaves the
    // digits plain white.
    info.SetRoundLabel(9);
    info.SetTimer(120.0f);
    info.Draw();
    rects = Queued();
    const auto three = From(rects, kCockpitTexGauge, 208);
    ASSERT_EQ(three.size(), 3u);
    // Three digits stay inside the timer's frame, where two full digits
    // stand (610 to 670).
    EXPECT_GE(three[0].x, 600);
    EXPECT_LE(three[2].x + three[2].w, 680);
    EXPECT_EQ(three[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(From(rects, kCockpitTexGauge, 304).size(), 0u);
}

// Outward means to the left for side 0 and to the right for side 1, so the sides differ in the
// sign of x alone. Frames 9 and 2 give an offset at shake 10 and frame 10 gives none; a shake of 0
// gives none even on frame 2.
TEST_F(CockpitTest, PortraitShakesOutwardOnItsBeats) {
    struct Case {
        int32_t side, shake, frame, dx, dy;
    } cases[] = {
        {0, 10, 9, -5, 2}, {1, 10, 9, 5, 2}, {0, 10, 2, -10, -2}, {0, 10, 10, 0, 0}, {1, 1, 1, 0, 0}, {0, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        CBCockpit_CharaGrp& portrait = *cockpit->portrait[size_t(c.side)];
        portrait.shake = c.shake;
        portrait.frame = c.frame;
        int32_t x = 0, y = 0;
        portrait.ShakeOffset(x, y);
        EXPECT_EQ(x, c.dx) << "shake " << c.shake << " frame " << c.frame;
        EXPECT_EQ(y, c.dy) << "shake " << c.shake << " frame " << c.frame;
    }
}

// A draw shows the state pushed by the draw before it and pushes the live one, so a change reaches
// the screen one draw late. The portrait stands at -8 without shake and at -18 with the 10 pixels
// of frame 2.
TEST_F(CockpitTest, EachDrawShowsTheStatePushedByThePreviousOne) {
    CBCockpit_CharaGrp& portrait = *cockpit->portrait[0];
    portrait.texture = DxTex_CreateManaged(256, 256, 0);
    portrait.Clear();
    const auto portraitX = [&] {
        portrait.Draw();
        for (const QueuedRect& r : Queued())
            if (r.w == 256) return r.x;
        // A value no portrait can have, so that a draw which queued no portrait fails the
        // comparison instead of passing by chance.
        return 9999;
    };
    portrait.shake = 10;
    portrait.frame = 2;
    EXPECT_EQ(portraitX(), -18);  // nothing pushed before: the current state
    portrait.frame = 10;
    // The frame is already 10 here, but the state shown is the one with frame 2. This draw pushes
    // frame 10, which the next one shows at -8.
    EXPECT_EQ(portraitX(), -18);  // what the first draw pushed
    EXPECT_EQ(portraitX(), -8);
    EXPECT_EQ(portrait.frame, 10);  // the live state is back after each draw
}

// The sheens are queued ahead of the bars, yet they show the state the bars
// show: the one pushed at the previous draw.
TEST_F(CockpitTest, TheSheenShowsTheStateItsBarShows) {
    CBCockpit_HP& hp = *cockpit->life[0];
    // One call is one whole turn of the side: the sheen, then the bar. It gives the widths of the
    // sheen's strip and of the bar's overlay, or -1 for one that was not queued. Both calls
    // together may move the pushed state on only once, or the two widths would differ in the turn
    // after a change.
    const auto drawn = [&] {
        hp.DrawSheen();
        hp.Draw();
        const auto rects = Queued();
        const auto strips = From(rects, kCockpitTexBars, 160);
        const auto overlays = From(rects, kCockpitTexBars, 16);
        return std::pair(strips.empty() ? -1 : strips[0].w, overlays.empty() ? -1 : overlays[0].w);
    };
    hp.life = 0.5f;
    hp.Update();
    EXPECT_EQ(drawn(), std::pair(220, 220));  // nothing pushed before: the live state
    hp.life = 0.25f;
    hp.Update();
    EXPECT_EQ(drawn(), std::pair(220, 220));  // what the first draw pushed
    // 0.25 of 440 is 110. The change is seen here, one turn after it was made, and in both pieces
    // together.
    EXPECT_EQ(drawn(), std::pair(110, 110));
    EXPECT_FLOAT_EQ(hp.shownLife, 0.25f);  // the live state is back after each draw
}

// Both additive sheens come one after the other among the cockpit's pieces,
// so that they share a draw, and in the layer of the bars they lie over.
TEST_F(CockpitTest, BothSidesSheensAreQueuedTogetherInTheBarsLayer) {
    cockpit->displayState = kCockpitShown;
    cockpit->fadeMode = kCockpitFadeIdle;
    for (const auto& side : cockpit->life) {
        side->life = 0.5f;
        side->Update();
    }
    cockpit->Draw();
    const auto rects = Queued();
    std::vector<size_t> strips;
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].texture == kCockpitTexBars && rects[i].sy == 160) strips.push_back(i);
    ASSERT_EQ(strips.size(), 2u);
    // Queued gives the rectangles by layer and then in queue order, so neighbouring indices within
    // a layer mean that no other rectangle was queued between the two sheens. The layer check
    // below shows that they do share one.
    EXPECT_EQ(strips[1], strips[0] + 1);
    const auto overlays = From(rects, kCockpitTexBars, 16);
    ASSERT_EQ(overlays.size(), 2u);
    for (size_t i : strips) EXPECT_EQ(rects[i].layer, overlays[0].layer);
}

// Whether anything is drawn goes by the live display state, but the pushed state has to turn even
// while hidden. Otherwise the first visible draw would show whatever was pushed before the cockpit
// was hidden.
TEST_F(CockpitTest, HiddenCockpitStillTurnsItsDrawState) {
    cockpit->displayState = kCockpitHidden;
    cockpit->fadeMode = kCockpitFadeShowing;
    cockpit->Draw();
    EXPECT_TRUE(Queued().empty());
    cockpit->displayState = kCockpitShown;
    cockpit->fadeMode = kCockpitFadeIdle;
    cockpit->Draw();  // draws the state the hidden draw pushed
    // The draw used the pushed fade mode, kCockpitFadeShowing, and then has to put the live one
    // back.
    EXPECT_EQ(cockpit->fadeMode, kCockpitFadeIdle);
    EXPECT_FALSE(Queued().empty());
}

// The state is saved, loaded into a second cockpit and saved again; equal bytes show that what is
// written is also read back. Fields on both sides and in different elements are given unusual
// values first, so that a swapped side or a skipped element is noticed.
TEST_F(CockpitTest, SnapshotRoundTripsByteForByte) {
    cockpit->slide = 0.5f;
    cockpit->life[0]->life = 0.5f;
    cockpit->meter[1]->value = 12345;
    cockpit->info->SetTimer(42.0f);
    cockpit->playerInfo[0]->score = 1234;
    cockpit->portrait[1]->shake = 7;
    cockpit->winCount->marks.sides[1].count = 2;
    std::vector<uint8_t> first(64 * 1024), second(64 * 1024);
    const size_t n = cockpit->SaveState(first.data(), first.size());
    ASSERT_GT(n, 54u);
    // The animations have no fixed size here, so they are saved once by themselves to measure
    // them. The second buffer only lends its room for this and is overwritten by the later save.
    const size_t manager = cockpit->animations.SaveState(second.data(), second.size());
    // The win count's side word and its copy of the win marks come first.
    const size_t winCount = 4 + kWinMarkSnapshotBytes;
    // The fixed parts are 54 bytes at the front, the win count, a block of 45, and 36 + 28 + 212 +
    // 32 + 44 = 352 for each side. Adding a field to an element changes its number here and the
    // positions of what follows it.
    EXPECT_EQ(n, 54 + manager + winCount + 45 + 2 * (36 + 28 + 212 + 32 + 44));
    // The slide's float as its bits, big-endian; the life bar's 0.5 likewise.
    EXPECT_EQ(std::memcmp(first.data() + 8, "\x3f\x00\x00\x00", 4), 0);
    // The sides' blocks begin after the 45 bytes, and the life value stands 4 bytes into the first
    // of them. As a float, 0.5 has the bits 0x3F000000, so the high byte 3f comes first.
    const size_t lifeAt = 54 + manager + winCount + 45 + 4;
    EXPECT_EQ(std::memcmp(first.data() + lifeAt, "\x3f\x00\x00\x00", 4), 0);

    // The second cockpit is never given any files: the state loads without pictures, and the
    // snapshot must not depend on them.
    CBattleCockpit other(kCockpitNormal);
    ASSERT_EQ(other.LoadState(first.data(), n), n);
    ASSERT_EQ(other.SaveState(second.data(), second.size()), n);
    EXPECT_EQ(std::memcmp(first.data(), second.data(), n), 0);
    EXPECT_EQ(other.meter[1]->value, 12345);
    EXPECT_EQ(other.winCount->marks.sides[1].count, 2);
    // A buffer one byte short makes both calls return 0 instead of a partial count. These checks
    // come last because nothing here requires a refused load or save to leave its target as it
    // was.
    EXPECT_EQ(other.LoadState(first.data(), n - 1), 0u);
    EXPECT_EQ(cockpit->SaveState(first.data(), n - 1), 0u);
}

// The snapshot names the effect patterns by their registry number: a cockpit
// made while other pattern data came and went keeps the number, so a replay
// played in another process than the one that recorded it hashes alike.
TEST_F(CockpitTest, EffectPatternsKeepTheirSnapshotNumberWhateverPatternsLiveBeside) {
    // The number is taken while the first cockpit lives. Other patterns are then made while no
    // cockpit exists, which is when they could take over its number if numbers were handed out in
    // order of creation.
    const uint32_t first = cockpit->effectData.SnapshotId();
    ASSERT_NE(first, 0u);
    cockpit.reset();
    auto menuPatterns = std::make_unique<CPaniData>();
    Build(kCockpitNormal);
    EXPECT_EQ(cockpit->effectData.SnapshotId(), first);
    // The number must also lead back to the patterns of the new cockpit, not to those of the one
    // that was deleted.
    EXPECT_EQ(CPaniData::FromSnapshotId(first), &cockpit->effectData);
}

TEST_F(CockpitTest, PlayerInfoTexts) {
    CBCockpit_PlayerInfo& info = *cockpit->playerInfo[1];
    info.SetNone();
    bool right = false;
    // Times count 60 to the second: 7322 is 122 seconds and 2 frames, hence 2 minutes, 2 seconds
    // and 2/60, shown as 03 hundredths.
    info.time = 7322;
    EXPECT_EQ(info.SecondLineText(&right), "  02'02\"03");
    EXPECT_TRUE(right);
    // 360000 is exactly 100 minutes, one more than two digits can show, so the text is held at its
    // highest value.
    info.time = 360000;
    EXPECT_EQ(info.SecondLineText(&right), "  99'59\"99");
    info.count = 0;
    info.progress = 2;
    info.progressTotal = 5;
    EXPECT_EQ(info.CountText(), "0  (2/5)");
    // The lines draw on the cockpit's layer, over the stage.
    Queued();
    // The list has just been emptied, so the rectangles read below come from this draw alone. The
    // ASSERT keeps the loop over their layers from passing on an empty list.
    info.Draw();
    const std::vector<QueuedRect> rects = Queued();
    ASSERT_FALSE(rects.empty());
    for (const QueuedRect& r : rects) EXPECT_EQ(r.layer, cockpit->baseLayer);
}

// What each mode puts into a side's player-information lines.
TEST_F(CockpitTest, PlayerInfoFillShowsEachModesLines) {
    // In the expected columns -1 marks a line that is not shown. Scores and times are the run's
    // total plus the current battle, 1500 + 250 and 7200 + 600, and the stage number is the index
    // plus one, so index 1 gives 2.
    struct Case {
        const char* name;
        int32_t playKind, subMode, side;
        int32_t hidden, labelOff, labelKind;
        int64_t score;
        int32_t time, count, number;
    };
    const Case cases[] = {
        {"versus shows the streak alone", kPlayKindVersusPlayers, kSubModeNone, 0, 0, 1, -1, -1, -1, 4, -1},
        {"versus against the CPU, either side", kPlayKindVersusCpu, kSubModeNone, 1, 0, 1, -1, -1, -1, 4, -1},
        {"score attack", kPlayKindSingle, kSubModeScoreAttack, 0, 0, 0, 2, 1500 + 250, -1, 0, -1},
        {"time attack", kPlayKindSingle, kSubModeTimeAttack, 0, 0, 0, 3, -1, 7200 + 600, 0, -1},
        {"survival counts its wins", kPlayKindSingle, kSubModeSurvival, 0, 0, 0, 4, -1, -1, 6, -1},
        {"arcade names the stage", kPlayKindSingle, kSubModeNormal, 0, 0, 0, 0, -1, -1, 0, 2},
        {"the opponent's side of a run hides", kPlayKindSingle, kSubModeScoreAttack, 1, 1, 0, -1, -1, -1, 0, -1},
        {"training shows its label", kPlayKindTraining, kSubModeNone, 1, 0, 0, -1, -1, -1, 0, -1},
        {"a lesson hides", kPlayKindTutorial, kSubModeNone, 1, 1, 0, -1, -1, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BtlModeInfo mode;
        mode.playKind = c.playKind;
        mode.subMode = c.subMode;
        BTL_PLAYER_RECORD record;
        // The side that decides what is hidden is the one in the record, compared with the side of
        // the mode, which stays at its default here. The element being filled is the same for both
        // sides.
        record.side = c.side;
        record.winStreak = 4;
        record.totalScore = 1500;
        record.battleScore = 250;
        record.totalTime = 7200;
        record.battleTime = 600;
        record.survivalWins = 6;
        record.stageTableLoaded = 1;
        record.stageCount = 4;
        record.stageIndex = 1;
        // One element serves all cases without being cleared, so each fill has to write every
        // field checked below, or a value of the previous case would show through.
        CBCockpit_PlayerInfo& info = *cockpit->playerInfo[0];
        BtlCockpit_FillPlayerInfo(info, record, mode);
        EXPECT_EQ(info.hidden, c.hidden);
        EXPECT_EQ(info.labelOff, c.labelOff);
        EXPECT_EQ(info.labelKind, c.labelKind);
        EXPECT_EQ(info.score, c.score);
        EXPECT_EQ(info.time, c.time);
        EXPECT_EQ(info.count, c.count);
        EXPECT_EQ(info.number, c.number);
        EXPECT_EQ(info.playKind, c.playKind);
    }
}

TEST_F(CockpitTest, PlayerInfoFillNamesTheLastStageAndHoldsAnOverlongScore) {
    CBCockpit_PlayerInfo& info = *cockpit->playerInfo[1];
    BtlModeInfo mode;
    mode.playKind = kPlayKindSingle;
    mode.subMode = kSubModeNormal;
    BTL_PLAYER_RECORD record;
    record.side = 1;
    // The mode has to name the same side as the record; a single-player run hides the lines of the
    // other side.
    mode.side = 1;
    record.stageTableLoaded = 1;
    record.stageCount = 4;
    // Index 3 is the last of four stages, so the number is kNumberLast instead of 4. Once the
    // table does not count as loaded, the count and index are ignored and the number is -1.
    record.stageIndex = 3;
    BtlCockpit_FillPlayerInfo(info, record, mode);
    EXPECT_EQ(info.number, CBCockpit_PlayerInfo::kNumberLast);
    record.stageTableLoaded = 0;
    BtlCockpit_FillPlayerInfo(info, record, mode);
    EXPECT_EQ(info.number, -1);
    mode.subMode = kSubModeScoreAttack;
    // The total alone is already at the limit, so adding the battle's 5 points must leave the
    // score at kBtlScoreMax.
    record.totalScore = kBtlScoreMax;
    record.battleScore = 5;
    BtlCockpit_FillPlayerInfo(info, record, mode);
    EXPECT_EQ(info.score, kBtlScoreMax);
}

// The feed on a live fighter of side 0.
class CockpitFeedTest : public CockpitTest {
protected:
    // The fighter lives in the global pool, so it is only marked as in use and given full life.
    // The SP gauges are started afresh, which lets each test set the amounts it needs.
    void SetUp() override {
        CockpitTest::SetUp();
        fighter = &g_BtlPlayerPool[0];
        fighter->inUse = 1;
        fighter->side = 0;
        fighter->hp = fighter->hpMax = 10000;
        BtlSpGauges_InitAll();
    }
    // The pool and the gauges outlive the test, so the fighter is given back and the gauges are
    // reset before the base class takes the cockpit away.
    void TearDown() override {
        fighter->inUse = 0;
        fighter->hp = fighter->hpMax = 0;
        BtlSpGauges_InitAll();
        CockpitTest::TearDown();
    }
    PLAYER_DATA* fighter = nullptr;
};

TEST_F(CockpitFeedTest, SideFeedCopiesLifeAndMeterAndPlaysChargeOnACrossedBar) {
    fighter->hp = 2500;
    BtlSpGaugeRecord& gauge = *BtlPcGauge_Of(fighter);
    gauge.maximum = 30000;
    // 9999 to 10000 crosses the end of the first bar, and that crossing is what makes the feed
    // show charge_0. The life fed alongside is 2500 of 10000, so 0.25.
    gauge.previousAmount = 9999;
    gauge.amount = 10000;
    BtlCockpit_FeedSide(*cockpit, 0, *fighter);
    EXPECT_FLOAT_EQ(cockpit->life[0]->life, 0.25f);
    EXPECT_EQ(cockpit->meter[0]->mode, kReactorNormal);
    EXPECT_EQ(cockpit->meter[0]->value, 10000);
    EXPECT_EQ(cockpit->meter[0]->maximum, 30000);
    EXPECT_EQ(cockpit->animations.GetAnime("charge_0")->visible, 1);
    // The feed reads the mode from the gauge each time, so the next feed after the start switches
    // the meter, while the maximum stays at 30000.
    BtlPcGauge_LiberateStart(gauge);
    BtlCockpit_FeedSide(*cockpit, 0, *fighter);
    EXPECT_EQ(cockpit->meter[0]->mode, kReactorLiberation);
    EXPECT_EQ(cockpit->meter[0]->maximum, 30000);
}

TEST_F(CockpitFeedTest, SurvivalRegenerationAddsToLife) {
    BtlCockpitServices services;
    services.survivalRegenerationAllowed = [] { return true; };
    services.survivalRegenerationCounter = [] { return 40; };
    BtlCockpit_SetServices(services);
    // The mode is a global, so it is kept here and put back at the end. The checks are EXPECTs, so
    // a failed one still lets the test reach the lines that restore it.
    const BtlModeInfo saved = g_BtlModeInfo;
    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.subMode = kSubModeSurvival;
    // The mode names side 1, while the fighter that regains life stands on side 0.
    g_BtlModeInfo.side = 1;
    fighter->hp = 5120;
    const int32_t meter = BtlPcGauge_Of(fighter)->amount;
    // The counter stays at 40 throughout, yet the gain differs with the life: 20 at 5120 and 10 at
    // 1000. At 9995 the gain is cut so that life stops at hpMax. The SP amount taken before the
    // first call must not move.
    BtlSurvival_Regenerate();
    EXPECT_EQ(fighter->hp, 5140);
    fighter->hp = 1000;
    BtlSurvival_Regenerate();
    EXPECT_EQ(fighter->hp, 1010);
    fighter->hp = 9995;
    BtlSurvival_Regenerate();
    EXPECT_EQ(fighter->hp, 10000);
    EXPECT_EQ(BtlPcGauge_Of(fighter)->amount, meter);
    g_BtlModeInfo = saved;
    BtlCockpit_SetServices({});
}

TEST_F(CockpitFeedTest, TrainingLifeReturnsToItsSettingOnceTheSideIsNoLongerHit) {
    static bool hit = true;
    BtlCockpitServices services;
    // Setting 3 for side 0 brings its life to 7000 of 10000. The other side answers -1.
    services.trainingLifeSetting = [](int32_t side) { return side == 0 ? 3 : -1; };
    services.trainingSideHit = [](int32_t) { return hit; };
    BtlCockpit_SetServices(services);
    const BtlModeInfo saved = g_BtlModeInfo;
    g_BtlModeInfo.playKind = kPlayKindTraining;
    fighter->hp = 1200;
    // While the side still counts as hit, the upkeep leaves the life alone, so the damage stays
    // visible until the hit is over.
    BtlTraining_GaugeUpkeep();
    EXPECT_EQ(fighter->hp, 1200);
    hit = false;
    BtlTraining_GaugeUpkeep();
    EXPECT_EQ(fighter->hp, 7000);
    // Outside training the same call changes nothing, although the setting and the end of the hit
    // are both still in place.
    g_BtlModeInfo.playKind = kPlayKindVersusCpu;
    fighter->hp = 1200;
    BtlTraining_GaugeUpkeep();
    EXPECT_EQ(fighter->hp, 1200);
    g_BtlModeInfo = saved;
    BtlCockpit_SetServices({});
}

// Each side's plate: versus and online plates, a player's or the CPU's
// otherwise; the remote flag on the online side played from the other end
// (both sides for a spectator).
TEST(CockpitModule, PlateStatusGivesKindAndRemoteSide) {
    struct Case {
        const char* name;
        int32_t playKind;
        bool online;
        int32_t localSide;
        int32_t kind0, kind1, remote0, remote1;
    } const cases[] = {
        {"offline against the CPU", kPlayKindSingle, false, 0, kPlateKindPlayer, kPlateKindCpu, 0, 0},
        {"offline versus", kPlayKindVersusPlayers, false, 0, kPlateKindVersus, kPlateKindVersus, 0, 0},
        {"online, local side 0", kPlayKindSingle, true, 0, kPlateKindVersus, kPlateKindVersus, 0, 1},
        {"online spectator", kPlayKindSingle, true, -1, kPlateKindVersus, kPlateKindVersus, 1, 1},
    };
    CBattleCockpit* cockpit = BtlCockpit_Create(kCockpitNormal);
    ASSERT_NE(cockpit, nullptr);
    const BtlModeInfo savedMode = g_BtlModeInfo;
    const NetSessionState savedNet = g_NetSession;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_BtlModeInfo.playKind = c.playKind;
        g_NetSession.onlineBattle = c.online;
        g_NetSession.localSide = c.localSide;
        // The remote side stays 1 in every case, and side 1 is not human. The online cases still
        // expect versus plates, so being online decides before the player records do; with a local
        // side of -1 both sides are remote.
        g_NetSession.remoteSide = 1;
        g_BtlPlayerRecords[0].isHuman = 1;
        g_BtlPlayerRecords[1].isHuman = 0;
        BtlCockpit_FeedPlateStatus();
        EXPECT_EQ(cockpit->portrait[0]->plateKind, c.kind0);
        EXPECT_EQ(cockpit->portrait[1]->plateKind, c.kind1);
        EXPECT_EQ(cockpit->portrait[0]->remote, c.remote0);
        EXPECT_EQ(cockpit->portrait[1]->remote, c.remote1);
    }
    g_BtlModeInfo = savedMode;
    g_NetSession = savedNet;
    g_BtlPlayerRecords[0].isHuman = g_BtlPlayerRecords[1].isHuman = 0;
    BtlCockpit_Delete();
}

// The ranked result display starts with the HUD in view, whatever a script's
// view call left hidden; without a cockpit it starts all the same.
TEST(CockpitModule, TheRankedResultDisplayBringsAHiddenCockpitBackInView) {
    // BtlCockpit_InstallServices replaces service tables that other tests share. All four are kept
    // here and put back at the end.
    const BtlCockpitServices cockpitServices = BtlCockpit_Services();
    const BtlSideGaugeServices gauges = BtlSideGauge_Services();
    const MoveTableServices moves = MoveTable_Services();
    const BtlRoundServices round = BtlRound_Services();
    BtlCockpit_InstallServices();
    // Each entry begins from a fresh round state with the online result pending, so that one
    // update takes it to display stage 1.
    const auto enterTheDisplay = [] {
        g_BtlRoundState = BtlRoundState{};
        g_BtlRoundState.finishState = kFinishOnlineResult;
        g_BtlRoundState.pending = 1;
        BtlRound_Update(true);
        EXPECT_EQ(g_BtlRoundState.displayStage, 1);
    };
    // No cockpit exists yet, so this entry shows that the display does not need one.
    enterTheDisplay();
    CBattleCockpit* cockpit = BtlCockpit_Create(kCockpitNormal);
    ASSERT_NE(cockpit, nullptr);
    for (int32_t hidden : {kCockpitHidden, kCockpitHiddenKeepTalk}) {
        cockpit->displayState = hidden;
        enterTheDisplay();
        EXPECT_EQ(cockpit->displayState, kCockpitShown) << hidden;
    }
    BtlCockpit_Delete();
    g_BtlRoundState = BtlRoundState{};
    BtlCockpit_SetServices(cockpitServices);
    BtlSideGauge_SetServices(gauges);
    MoveTable_SetServices(moves);
    BtlRound_SetServices(round);
}

TEST(CockpitModule, CreateMakesEveryElementAndDeleteClears) {
    // Play kind 5 maps to the skill training kind. Even that kind, which does not draw its life
    // bars and portraits, gets every element, so code that reaches for them needs no case of its
    // own.
    CBattleCockpit* cockpit = BtlCockpit_Create(BtlCockpit_KindForPlayKind(5));
    ASSERT_NE(cockpit, nullptr);
    EXPECT_EQ(BtlCockpit_Get(), cockpit);
    EXPECT_EQ(cockpit->kind, kCockpitSkillTraining);
    EXPECT_TRUE(cockpit->info && cockpit->life[1] && cockpit->meter[1] && cockpit->portrait[1] &&
                cockpit->playerInfo[1]);
    EXPECT_EQ(cockpit->level, kCockpitLevelFull);
    EXPECT_FALSE(BtlCockpit_IsShown(false));  // not loaded
    BtlCockpit_ShakePortrait(1);
    EXPECT_EQ(cockpit->portrait[1]->shake, 10);
    // There is no side 2, so the call has to do nothing.
    BtlCockpit_ShakePortrait(2);
    BtlCockpit_MarkLife(0);
    EXPECT_EQ(cockpit->life[0]->flags[0], 1);
    cockpit->SetCharacter(-1, 0, 0);
    EXPECT_EQ(cockpit->portrait[0]->character, -1);
    BtlCockpit_Delete();
    EXPECT_EQ(BtlCockpit_Get(), nullptr);
    // Without a cockpit the snapshot is a single byte, and loading it takes that one byte back.
    // With the byte set to 1 it claims a cockpit, while none is in place and no more bytes follow,
    // so the load returns 0.
    uint8_t block[4] = {};
    EXPECT_EQ(BtlCockpit_Save(block, sizeof block), 1u);
    EXPECT_EQ(BtlCockpit_Load(block, 1), 1u);
    block[0] = 1;
    EXPECT_EQ(BtlCockpit_Load(block, 1), 0u);
}

}  // namespace
