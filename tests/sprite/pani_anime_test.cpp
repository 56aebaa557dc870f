// Pattern animations: timing, jumps, labels, end tags, easing, the draw they
// queue, the manager, and the snapshot bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "sprite/ease_apply.h"
#include "sprite/pani_anime.h"
#include "sprite/pattern_draw.h"
#include "sprite/snapshot_buffer.h"
#include "sprite_fixture.h"

namespace {

// A record with patterns "A" (part at x 10) and "B" (part at x 30), each one
// 8 x 8 image part, and a draw list to queue into.
PatFileDesc TwoPatterns() {
    // Both patterns place the same part 1 in slot 0, so the left x of the drawn quad alone tells
    // which one was drawn: 10 for A, 30 for B.
    PatFileDesc desc;
    desc.pages.push_back(SolidPage(0xFFFFFFFF));
    desc.parts.push_back({1, MakePart(0, 0, 0, 8, 8), 0});
    desc.patterns.push_back({0, "A", {{0, MakeRef(1, 10, 0)}}});
    desc.patterns.push_back({1, "B", {{0, MakeRef(1, 30, 0)}}});
    return desc;
}

// Joins one parsed record, one draw list and one animation. The tests add tags, step with Updates
// and read the outcome from tagIndex or from DrawnX, so most of them need no manager.
class AnimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // release() gives up the parsed record's ownership, so after this call the fixture reaches
        // the record through data alone.
        data.Adopt(Parse(PatFile_Write(TwoPatterns())).release());
        data.drawList = &list;
        DrawList_Init(&list, 16, 256);
        anime.data = &data;
    }
    void TearDown() override { list.Release(); }

    // Returns the tag index reached after n more updates. Calls add up within a test: Updates(2)
    // and then Updates(1) look at the second and the third update.
    int32_t Updates(int n) {
        for (int i = 0; i < n; ++i) anime.Update();
        return anime.tagIndex;
    }
    // Left x of the first quad drawn now, or -1 when nothing was drawn.
    float DrawnX() {
        // The list is emptied first, or quads of an earlier draw would be found again. The layer
        // is read after Draw, because drawing sets data.drawLayer from the animation's priority.
        DrawList_Reset(&list);
        anime.Draw();
        auto quads = QuadsInLayer(list, data.drawLayer);
        return quads.empty() ? -1.0f : quads[0]->quad.v[0].x;
    }

    CPaniData data;
    DxDrawList list;
    CPaniData_Anime anime;
};

// An update is a sixtieth of a second, doubled here to about 0.033 s. Two updates make 0.067 s,
// still inside the 0.1 s frame; the third reaches 0.1 s and moves on to B.
TEST_F(AnimeTest, SpeedTwoChangesA100msFrameAfterThreeUpdates) {
    anime.speed = 2.0f;
    anime.AddFrame("A", 0.1f);
    anime.AddFrame("B", 0.1f);
    EXPECT_EQ(Updates(2), 0);
    EXPECT_EQ(Updates(1), 1);
}

// 0.05 s is three updates. The third ends the delay at exactly 0 and carries no remainder into
// elapsed or frameTime, so the first frame gets its full time from the fourth update on.
TEST_F(AnimeTest, StartDelayHoldsThreeUpdatesAndDrawsNothingMeanwhile) {
    anime.startDelay = 0.05f;
    anime.AddFrame("A", 0.02f);
    anime.AddFrame("B", 0.02f);
    Updates(2);
    EXPECT_EQ(DrawnX(), -1.0f);
    Updates(1);
    EXPECT_EQ(anime.startDelay, 0.0f);
    EXPECT_EQ(anime.elapsed, 0.0f);
    EXPECT_EQ(anime.frameTime, 0.0f);
    Updates(1);
    EXPECT_GT(anime.frameTime, 0.0f) << "play starts on the fourth update";
}

TEST_F(AnimeTest, JumpToZeroLoopsAndTheManagerCountsUpdates) {
    CPaniData_AnimeManager manager;
    CPaniData_Anime* a = manager.AddAnime(&data, "loop");
    a->AddFrame("A", 0.1f);
    a->AddFrame("B", 0.1f);
    a->AddJumpToIndex(0);
    std::vector<int32_t> seen;
    for (int i = 0; i < 14; ++i) {
        manager.Update();
        seen.push_back(a->tagIndex);
    }
    // A 0.1 s frame lasts six updates: the sixth shows tag 1, and the twelfth passes the jump at
    // tag 2 and lands on tag 0. The index seen after an update is thus a frame's, not the jump's.
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(manager.frameCounter, 14);
}

// The tags are A at 0, the conditional jump at 1, B at 2, the mode tag at 3 and the plain jump at
// 4. A 0.05 s frame takes three updates, so each Updates(3) crosses one frame border. The last one
// leaves B, sets mode 7 on the way and jumps back to B.
TEST_F(AnimeTest, ConditionalJumpLoopsWhileTheModeMatches) {
    anime.AddFrame("A", 0.05f);
    anime.AddJump(0, kPAniJpEqual, 2);
    anime.AddFrame("B", 0.05f);
    anime.AddModeTag(7);
    anime.AddJumpToIndex(2);
    anime.SetMode(2);
    EXPECT_EQ(Updates(3), 0) << "mode 2: back to A";
    anime.SetMode(1);
    EXPECT_EQ(Updates(3), 2) << "mode 1: falls through to B";
    Updates(3);
    EXPECT_EQ(anime.GetMode(), 7) << "the mode tag on the way";
}

// The comparison reads value against mode, not mode against value: "greater" with value 5 is taken
// at mode 4, since 5 > 4, and equal numbers take neither jump. The unknown condition 9 is taken
// although 0 and 3 differ.
TEST_F(AnimeTest, ConditionKinds) {
    struct Case {
        int32_t condition, value, mode;
        bool taken;
    };
    const Case cases[] = {{kPAniJpGreater, 5, 4, true}, {kPAniJpGreater, 5, 5, false}, {kPAniJpLess, 5, 6, true},
                          {kPAniJpLess, 5, 5, false},   {9, 0, 3, true}};
    for (const auto& c : cases) {
        CPaniData_Anime a;
        a.AddFrame("A", 1.0f);
        a.AddJump(3, c.condition, c.value);
        a.AddFrame("B", 1.0f);
        a.AddFrame("C", 1.0f);
        a.SetMode(c.mode);
        // From A at 0 the step meets the jump at 1. Taken, it lands on C at 3; not taken, it goes
        // on to B at 2.
        EXPECT_EQ(a.StepTags(0, true), c.taken ? 3 : 2) << c.condition << " " << c.value << " " << c.mode;
    }
}

// B's own 0.05 s are not played out: the update that reaches B sees the end tag behind it and
// stops, and the next one hides the animation. A draw between those two updates is what shows B.
TEST_F(AnimeTest, TheFrameBeforeAnEndTagIsDrawnOnceThenHidden) {
    anime.AddFrame("A", 0.05f);
    anime.AddFrame("B", 0.05f);
    anime.AddEndTag(0);
    Updates(3);
    ASSERT_EQ(anime.tagIndex, 1);
    EXPECT_EQ(anime.stopped, 1) << "the update that reaches B stops the animation";
    EXPECT_NEAR(DrawnX(), 30.0f, 1e-3) << "B is drawn that once";
    EXPECT_EQ(anime.visible, 1) << "drawing changes nothing";
    Updates(1);
    EXPECT_EQ(anime.visible, 0);
    EXPECT_EQ(DrawnX(), -1.0f);
    Updates(10);
    EXPECT_EQ(anime.tagIndex, 1);
    // Stopping and hiding are separate states. The reset clears stopped but leaves visible at 0,
    // so a caller that wants the animation seen again must set visible too.
    anime.ResetPlayState();
    EXPECT_EQ(anime.stopped, 0);
    EXPECT_EQ(anime.visible, 0) << "a reset does not show a hidden animation";
}

// The mode is not 5, so the jump at 2 is not taken, and no tag follows it to fall through to. The
// result is 1, the jump's target, and not an index past the list.
TEST_F(AnimeTest, FailingLastJumpContinuesAtItsOwnTarget) {
    anime.AddFrame("A", 1.0f);
    anime.AddFrame("B", 1.0f);
    anime.AddJump(1, kPAniJpEqual, 5);
    EXPECT_EQ(anime.StepTags(1, true), 1);
}

// The tags are A at 0, the label at 1, B at 2 and the two tag jumps at 3 and 4. Label names are
// compared with case, so "Again" gives -1.
TEST_F(AnimeTest, LabelsAndTagJumps) {
    anime.AddFrame("A", 0.05f);
    anime.AddLabel("again");
    anime.AddFrame("B", 0.05f);
    anime.AddTagJump("again");
    anime.AddTagJump("missing");
    EXPECT_EQ(anime.FindLabel("again"), 1);
    EXPECT_EQ(anime.FindLabel("Again"), -1);
    EXPECT_EQ(anime.StepTags(2, true), 2) << "to the label, then on to its frame";
    anime.GoToLabel("again");
    EXPECT_EQ(anime.tagIndex, 2);
    // A step that begins on a jump follows that jump rather than passing it: from 3 it goes to the
    // label and on to B at 2. Moving past tag 3 would have met the missing label at 4 and given 0.
    EXPECT_EQ(anime.StepTags(3, true), 2);
    EXPECT_EQ(anime.StepTags(4, true), 0) << "a missing label jumps to 0";
}

// The label at 0 and the jump at 1 lead to each other, and the frame at 3 is out of their reach. A
// step that waited for a frame would never return, so StepTags, Update and SetTagIndex must each
// give up. Where they stop is left open, as long as it is inside the cycle.
TEST_F(AnimeTest, JumpCycleWithoutFramesStops) {
    anime.AddLabel("x");
    anime.AddJumpToIndex(0);
    anime.AddJumpToIndex(1);
    anime.AddFrame("A", 0.1f);
    int32_t reached = anime.StepTags(1, true);
    EXPECT_TRUE(reached == 0 || reached == 1) << "stopped inside the cycle";
    Updates(3);
    anime.SetTagIndex(0);
    EXPECT_GE(anime.tagIndex, 0);
}

// Leaving A on the third update crosses the translation once before the jump returns to A. The
// pattern's own x of 10 plus 5 gives 15; a second round would move it further.
TEST_F(AnimeTest, TranslationTagsMoveTheDrawnPattern) {
    anime.AddFrame("A", 0.05f);
    anime.AddTranslation(5, 0, 0);
    anime.AddJumpToIndex(0);
    Updates(3);
    EXPECT_NEAR(DrawnX(), 15.0f, 1e-3);
}

// Three of the frame's six updates give a ratio of 0.5, and ease kind 1 squares it to 0.25. The
// drawn x is then 10 + 0.25 * (30 - 10) = 15.
TEST_F(AnimeTest, EasedBlendMovesTowardsTheNextFrame) {
    anime.AddFrameEx("A", 0.1f, 1);
    anime.AddFrame("B", 0.1f);
    Updates(3);
    EXPECT_FLOAT_EQ(anime.frameRatio, 0.5f);
    EXPECT_FLOAT_EQ(anime.blendFactor, 0.25f);
    EXPECT_NEAR(DrawnX(), 15.0f, 1e-3) << "a quarter of the way from A to B";
}

// Five updates stay inside the 0.1 s frame, whose change comes with the sixth, so the blend is
// checked at every ratio on the way.
TEST_F(AnimeTest, InterpolationKindSevenHoldsTheBlendAtOne) {
    anime.AddFrameEx("A", 0.1f, kPAniIpNone);
    anime.AddFrame("B", 0.1f);
    for (int i = 0; i < 5; ++i) {
        anime.Update();
        EXPECT_EQ(anime.blendFactor, 1.0f);
    }
}

TEST(EaseApply, Kinds) {
    struct Case {
        int32_t kind;
        float t, want;
    };
    // Kind 1 is t squared and kind 3 its fourth power; 2 and 4 are the same curves turned round,
    // as 1 - 0.5 * 0.5 = 0.75. Kinds 5 and 6 work in halves and need a t on both sides of 0.5: 5
    // is slow at the ends, 6 slow in the middle. The unknown kind 42 gives what kind 2 gives.
    const Case cases[] = {{0, 0.3f, 0.3f},     {1, 0.5f, 0.25f},  {2, 0.5f, 0.75f},  {3, 0.5f, 0.0625f},
                          {4, 0.5f, 0.9375f},  {5, 0.25f, 0.125f}, {5, 0.75f, 0.875f}, {6, 0.25f, 0.375f},
                          {6, 0.75f, 0.625f}, {42, 0.5f, 0.75f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Ease_Apply(c.kind, c.t), c.want) << c.kind << " " << c.t;
}

// The scale counts in thousandths, so 500 is a half. It also acts on the part's offset: the width
// goes from 8 to 4 and the left x from 10 to 5, while the height stays 8.
TEST_F(AnimeTest, XScale500HalvesWidthsOnly) {
    anime.AddFrame("A", 1.0f);
    anime.xScale = 500;
    DrawnX();
    auto quads = QuadsInLayer(list, 0);
    ASSERT_EQ(quads.size(), 1u);
    const DxScreenVertex* v = quads[0]->quad.v;
    EXPECT_NEAR(v[1].x - v[0].x, 4.0f, 1e-3);
    EXPECT_NEAR(v[2].y - v[0].y, 8.0f, 1e-3);
    EXPECT_NEAR(v[0].x, 5.0f, 1e-3);
}

TEST_F(AnimeTest, MissingPatternDrawsNothingAndIsNotLookedUpAgain) {
    anime.AddFrame("nope", 1.0f);
    EXPECT_EQ(DrawnX(), -1.0f);
    EXPECT_EQ(anime.tags[0]->PatternIndex(), -1);
    // The new name would be found if anything looked again. An index of -1 means looked up and
    // missing, which is not the same as kPAniUnresolved, so drawing leaves it alone.
    auto* frame = static_cast<CPaniData_AniFrame*>(anime.tags[0].get());
    frame->name = "A";
    EXPECT_EQ(DrawnX(), -1.0f);
}

// A frame's pattern is looked up when the frame is added, so that drawing
// never changes the saved index; without a record nothing is decided.
TEST_F(AnimeTest, PatternsAreLookedUpWhenAddedAndNeverByDrawing) {
    anime.AddFrame("B", 1.0f);
    EXPECT_EQ(anime.tags[0]->PatternIndex(), 1);
    // This data has a draw list but no record, so neither adding nor drawing can decide whether
    // "A" exists. The index must stay unresolved rather than become -1, or a record loaded later
    // would never be searched.
    CPaniData empty;
    empty.drawList = &list;
    CPaniData_Anime unloaded;
    unloaded.data = &empty;
    unloaded.AddFrame("A", 1.0f);
    unloaded.Draw();
    EXPECT_EQ(unloaded.tags[0]->PatternIndex(), kPAniUnresolved);
}

TEST_F(AnimeTest, PriorityBaseAndAlternatePriorityChooseTheLayer) {
    anime.AddFrame("A", 1.0f);
    anime.priority = 3;
    anime.altPriority = 5;
    DrawnX();
    EXPECT_EQ(data.drawLayer, 3);
    anime.useAltPriority = true;
    DrawnX();
    EXPECT_EQ(data.drawLayer, 5);
    // The alternate priority is still on, so the layer is the base plus the scaled 5: 4 + 5 * 0.5
    // = 6.5, with the fraction lost, gives 6. The plain priority 3 would have given 5.
    anime.priorityBase = 4;
    anime.priorityFactor = 0.5f;
    DrawnX();
    EXPECT_EQ(data.drawLayer, 6);
}

// Adding a name twice is allowed and makes two animations; a lookup by name reaches the earlier
// one, and a name in other case finds none.
TEST_F(AnimeTest, ManagerFindsTheFirstOfEqualNamesAndDrawsSortedWithDimming) {
    CPaniData_AnimeManager manager;
    CPaniData_Anime* first = manager.AddAnime(&data, "same");
    manager.AddAnime(&data, "same");
    CPaniData_Anime* other = manager.AddAnime(&data, "other");
    EXPECT_EQ(manager.FindAnimeIndex("same"), 0);
    EXPECT_EQ(manager.GetAnime("same"), first);
    EXPECT_EQ(manager.GetAnime("Same"), nullptr);
    first->priority = 1;
    other->priority = 9;
    other->colour = 0x80FF8040;
    manager.dimThreshold = 5;
    manager.dimLevel = 128;
    manager.DrawSorted(-1.0f, 2);
    EXPECT_EQ(first->colour, 0xFFFFFFFFu);
    // Priority 9 lies above the threshold 5, so level 128 halves each colour byte: FF to 80, 80 to
    // 40 and 40 to 20. The alpha 80 stays. The dimmed value is stored in the animation's own
    // colour, and priority 1 keeps its white.
    EXPECT_EQ(other->colour, 0x80804020u);
    EXPECT_EQ(other->priorityBase, 2);
}

// Snapshot bytes.

std::vector<uint8_t> WriteTag(const CPaniData_AniFrameTag& tag) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    tag.Write(out);
    return bytes;
}

TEST(AnimeSnapshot, TagRecordsEndWithTheirKind) {
    CPaniData_AniFrame frame("ab", 0.5f, 2);
    frame.index = 3;
    // Whole numbers are written high byte first but floats low byte first: index 3 is 0 0 0 3,
    // while 0.5 is 0 0 0 3F. Then come the ease kind 2, the name as length and characters, and the
    // kind 0.
    EXPECT_EQ(WriteTag(frame), (std::vector<uint8_t>{0, 0, 0, 3, 0, 0, 0, 0x3F, 0, 0, 0, 2, 0, 0, 0, 2, 'a', 'b', 0,
                                                     0, 0, 0}));
    EXPECT_EQ(WriteTag(CPaniData_AniFrame_EndTag(true)), (std::vector<uint8_t>{1, 0, 0, 0, 6}));
    EXPECT_EQ(WriteTag(CPaniData_AniFrame_ModeTag(-2)), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 4}));
    EXPECT_EQ(WriteTag(CPaniData_AniFrame_StringTag("x")), (std::vector<uint8_t>{0, 0, 0, 1, 'x', 0, 0, 0, 2}));
    EXPECT_EQ(WriteTag(CPaniData_AniFrame_TranslationTag({1.0f, 0, 0})).size(), 16u);
    // Three numbers of 4 bytes, the length of the empty string and the kind make 20. An empty
    // string still takes its 4 length bytes.
    EXPECT_EQ(WriteTag(CPaniData_AniFrame_JumpTag(1, "", 2, 3)).size(), 20u);
}

TEST(AnimeSnapshot, RecordSizes) {
    CPaniData_AnimeManager manager;
    std::vector<uint8_t> buffer(4096);
    manager.names.push_back("hud");
    // 24 bytes come before the records, and a name is its 4 length bytes and its characters. The
    // names are cleared by hand around AddAnime, which adds one itself, so that the next size is
    // that of a bare record.
    EXPECT_EQ(manager.SaveState(buffer.data(), buffer.size()), 24u + 4 + 3);
    manager.names.clear();
    manager.AddAnime(nullptr, "");
    manager.names.clear();
    EXPECT_EQ(manager.SaveState(buffer.data(), buffer.size()), 24u + 156);
    manager.animations[0]->AddEndTag(1);
    // An end tag costs 4 bytes for its kind in the animation's record and 5 for its own bytes, a
    // flag and the kind again.
    EXPECT_EQ(manager.SaveState(buffer.data(), buffer.size()), 24u + 156 + 4 + 5);
    EXPECT_EQ(manager.SaveState(buffer.data(), 100), 0u) << "a buffer too small is refused";
}

TEST(AnimeSnapshot, FixedFieldsLayout) {
    CPaniData data;
    CPaniData_AnimeManager manager;
    manager.frameCounter = 0x01020304;
    manager.altPriority = true;
    CPaniData_Anime* a = manager.AddAnime(&data, "n");
    a->priority = 7;
    a->speed = 1.0f;
    a->colour = 0xAABBCCDD;
    std::vector<uint8_t> buffer(4096);
    size_t size = manager.SaveState(buffer.data(), buffer.size());
    ASSERT_EQ(size, 24u + 156 + 5);
    const uint8_t* b = buffer.data();
    EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    // Byte 15 is the low end of a number written high byte first, so the flag shows there as 1.
    EXPECT_EQ(b[15], 1);
    // The first animation's record starts after the 24 leading bytes. The offsets below hold for
    // an animation without tags: the tag kinds are written from byte 92 on, and each one moves the
    // matrix 4 bytes back.
    const uint8_t* r = b + 24;
    EXPECT_EQ(r[3], 7);
    EXPECT_EQ(std::vector<uint8_t>(r + 40, r + 44), (std::vector<uint8_t>{0, 0, 0x80, 0x3F})) << "speed 1.0, LE";
    EXPECT_EQ(std::vector<uint8_t>(r + 60, r + 64), (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD}));
    uint32_t id = uint32_t(r[84]) << 24 | uint32_t(r[85]) << 16 | uint32_t(r[86]) << 8 | r[87];
    EXPECT_EQ(id, data.SnapshotId());
    EXPECT_EQ(std::vector<uint8_t>(r + 92, r + 96), (std::vector<uint8_t>{0, 0, 0x80, 0x3F})) << "matrix _11";
}

// The three animations differ in delay, frame length, ease kind and mode, so that the save after
// 17 updates finds them at different points. Two share the name "a", which the load must keep as
// two entries.
TEST_F(AnimeTest, SaveLoadThenUpdateMatchesTheUninterruptedRun) {
    CPaniData_AnimeManager manager;
    for (int n = 0; n < 3; ++n) {
        CPaniData_Anime* a = manager.AddAnime(&data, n == 1 ? "b" : "a");
        a->AddLabel("top");
        a->AddFrameEx("A", 0.1f + 0.05f * float(n), n + 1);
        a->AddTranslation(1, 2, 0);
        a->AddModeTag(n);
        a->AddSe(3);
        a->AddFrameEx("B", 0.07f, 5);
        a->AddJumpToLabel("top", kPAniJpLess, 5);
        a->AddEndTag(n == 2);
        a->startDelay = 0.02f * float(n);
        a->offsetX = n;
    }
    for (int i = 0; i < 17; ++i) manager.Update();
    std::vector<uint8_t> buffer(1 << 16);
    size_t size = manager.SaveState(buffer.data(), buffer.size());
    ASSERT_GT(size, 0u);

    CPaniData_AnimeManager restored;
    ASSERT_EQ(restored.LoadState(buffer.data(), size), size);
    std::vector<uint8_t> again(1 << 16);
    // Equal bytes prove just the saved fields. The loop below goes on to play both managers side
    // by side, where a field left out of the save would show as a difference.
    ASSERT_EQ(restored.SaveState(again.data(), again.size()), size);
    EXPECT_EQ(std::memcmp(buffer.data(), again.data(), size), 0) << "the load restores every byte";
    EXPECT_EQ(restored.names, manager.names);
    for (int step = 0; step < 40; ++step) {
        manager.Update();
        restored.Update();
        for (size_t i = 0; i < 3; ++i) {
            CPaniData_Anime& want = *manager.animations[i];
            CPaniData_Anime& got = *restored.animations[i];
            // The save holds an id for the data, not a pointer, and the load must find the same
            // living object by it.
            ASSERT_EQ(got.data, &data);
            ASSERT_EQ(got.tagIndex, want.tagIndex);
            ASSERT_EQ(got.blendFactor, want.blendFactor);
            ASSERT_EQ(got.modeValue, want.modeValue);
            ASSERT_EQ(std::memcmp(got.matrix.m, want.matrix.m, sizeof want.matrix.m), 0);
            DrawList_Reset(&list);
            want.Draw();
            auto wantQuads = QuadsInLayer(list, data.drawLayer);
            // Both animations draw into the same list, so the wanted vertices are copied out
            // before the reset; the quads point at what the list holds.
            std::vector<DxScreenVertex> wantVertices;
            for (const auto* q : wantQuads) wantVertices.insert(wantVertices.end(), q->quad.v, q->quad.v + 4);
            DrawList_Reset(&list);
            got.Draw();
            auto gotQuads = QuadsInLayer(list, data.drawLayer);
            ASSERT_EQ(gotQuads.size(), wantQuads.size());
            for (size_t q = 0; q < gotQuads.size(); ++q)
                ASSERT_EQ(std::memcmp(gotQuads[q]->quad.v, &wantVertices[q * 4], sizeof(DxScreenVertex) * 4), 0);
        }
    }
}

std::vector<uint8_t> SaveOf(const CPaniData_AnimeManager& manager) {
    std::vector<uint8_t> buffer(1 << 16);
    // Cuts the buffer to the bytes written. A refused save returns 0 and gives an empty vector.
    buffer.resize(manager.SaveState(buffer.data(), buffer.size()));
    return buffer;
}

// A save writes the tags from the bytes they last wrote or were read from:
// each way the tags change must show in the next save, as a manager built
// afresh with the same tags writes them.
TEST_F(AnimeTest, EveryChangeOfTheTagsShowsInTheNextSave) {
    using Change = void (*)(CPaniData_Anime&);
    const std::pair<const char*, Change> changes[] = {
        {"a frame added", [](CPaniData_Anime& a) { a.AddFrameEx("B", 0.2f, 3); }},
        {"jumps added", [](CPaniData_Anime& a) { a.AddJump(0, kPAniJpEqual, 2), a.AddJumpToLabel("x", 0, 0); }},
        {"a label added", [](CPaniData_Anime& a) { a.AddLabel("x"); }},
        {"a mode, sound, move and end added",
         [](CPaniData_Anime& a) { a.AddModeTag(2), a.AddSe(1), a.AddTranslation(1, 2, 3), a.AddEndTag(1); }},
        {"cleared and filled again", [](CPaniData_Anime& a) { a.ClearTags(), a.AddFrame("A", 0.3f); }},
    };
    CPaniData_AnimeManager manager;
    CPaniData_Anime& anime = *manager.AddAnime(&data, "a");
    anime.AddFrame("A", 0.1f);
    // The result is dropped on purpose: this save makes the manager keep bytes for its tags, which
    // the first change must then make stale.
    SaveOf(manager);
    for (size_t n = 0; n < std::size(changes); ++n) {
        changes[n].second(anime);
        CPaniData_AnimeManager fresh;
        CPaniData_Anime& built = *fresh.AddAnime(&data, "a");
        built.AddFrame("A", 0.1f);
        // The fresh manager gets all changes up to this one, since the first manager has gathered
        // them too. It has never saved before, so its bytes come from the tags themselves.
        for (size_t k = 0; k <= n; ++k) changes[k].second(built);
        EXPECT_EQ(SaveOf(manager), SaveOf(fresh)) << changes[n].first;
    }

    // A load of records that differ from the kept bytes in one field reads
    // them; one of the kept bytes themselves changes nothing.
    std::vector<uint8_t> other = SaveOf(manager);
    // The last frame's record (21 bytes) before the name "a" (5): its
    // duration, little-endian, 4 bytes in.
    const size_t durationAt = other.size() - 5 - 21 + 4;
    // After the last change the list holds one frame, whose 21 bytes are index, duration, ease
    // kind, name length, "A" and kind: 4 + 4 + 4 + 4 + 1 + 4. The lowest bit of the duration
    // changes no size, only the content.
    other[durationAt] ^= 0x01;
    ASSERT_EQ(manager.LoadState(other.data(), other.size()), other.size());
    EXPECT_EQ(SaveOf(manager), other) << "a record unlike the kept one";
    ASSERT_EQ(manager.LoadState(other.data(), other.size()), other.size());
    EXPECT_EQ(SaveOf(manager), other) << "the kept record again";

    // A record loaded after the frames were added has their pattern looked
    // up at the first drawing; the next save holds the index found.
    CPaniData late;
    late.drawList = &list;
    CPaniData_AnimeManager waiting;
    CPaniData_Anime& unresolved = *waiting.AddAnime(&late, "b");
    unresolved.AddFrame("B", 1.0f);
    // Saved while the index is still unresolved, so that bytes with the old index are kept. The
    // draw below finds index 1 without any tag being added, and the next save must not reuse them.
    SaveOf(waiting);
    late.Adopt(Parse(PatFile_Write(TwoPatterns())).release());
    unresolved.Draw();
    ASSERT_EQ(unresolved.tags[0]->PatternIndex(), 1);
    const std::vector<uint8_t> saved = SaveOf(waiting);
    CPaniData_AnimeManager restored;
    ASSERT_EQ(restored.LoadState(saved.data(), saved.size()), saved.size());
    EXPECT_EQ(restored.animations[0]->tags[0]->PatternIndex(), 1);
}

TEST(AnimeSnapshot, UnknownKindsGetNoTagAndShortBuffersLoadNothing) {
    CPaniData_AnimeManager manager;
    CPaniData_Anime* a = manager.AddAnime(nullptr, "x");
    a->AddModeTag(1);
    std::vector<uint8_t> buffer(4096);
    size_t size = manager.SaveState(buffer.data(), buffer.size());
    // The kind's low byte changes from the mode tag's 4 to a kind that does not exist. The load
    // still succeeds and keeps the animation, only without that tag.
    buffer[24 + 95] = 9;  // the one tag kind
    CPaniData_AnimeManager restored;
    EXPECT_GT(restored.LoadState(buffer.data(), size), 0u);
    ASSERT_EQ(restored.animations.size(), 1u);
    EXPECT_TRUE(restored.animations[0]->tags.empty());
    size = manager.SaveState(buffer.data(), buffer.size());
    // The cuts fall on nothing, inside the 24 leading bytes, inside the animation's record and one
    // byte before the end. restored still held an animation from the load above, so its empty list
    // shows that a failed load also drops what was there.
    for (size_t cut : {size_t(0), size_t(10), size_t(30), size - 1})
        EXPECT_EQ(restored.LoadState(buffer.data(), cut), 0u) << cut;
    EXPECT_TRUE(restored.animations.empty());
}

TEST(AnimeSnapshot, StringForm) {
    uint8_t buffer[8];
    EXPECT_EQ(BtlSnap_WriteString(buffer, sizeof buffer, "abc"), 7u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 7), (std::vector<uint8_t>{0, 0, 0, 3, 'a', 'b', 'c'}));
    std::string text;
    EXPECT_EQ(BtlSnap_ReadString(buffer, 7, &text), 7u);
    EXPECT_EQ(text, "abc");
    // The length says 3 but only 2 characters are left in 6 bytes, so the read returns 0. In the
    // same way "abcde" needs 4 + 5 = 9 bytes and does not fit in 8.
    EXPECT_EQ(BtlSnap_ReadString(buffer, 6, &text), 0u);
    EXPECT_EQ(BtlSnap_WriteString(buffer, sizeof buffer, "abcde"), 0u);
}

}  // namespace
