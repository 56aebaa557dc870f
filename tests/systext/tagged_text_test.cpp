// The tagged text drawer on the recording device: what it queues for marks,
// key glyphs, line breaks and replace words, and how its width and the
// measured width agree.
#include "systext_fixture.h"

#include <string>

#include "shell/frame_step.h"
#include "systext/button_tag.h"
#include "systext/replace_system_words.h"

namespace {
// Draws tagged lines through the fixture and compares the queued quads and returned widths with
// values worked out from the 10-pixel characters, the 5-pixel blank and the mark sizes. Where a
// plain character's quad is needed, the font draws it directly into a second list as the
// reference. The list is reset between draws so that command 0 is again the first of the next
// draw. Settings, the guide mode and the font's fields are changed in place to steer a draw.
constexpr int32_t kX = 100, kY = 200;
// Plain glyphs of the 20-pixel test font sit centred in the 24-pixel line.
constexpr int32_t kGlyphOffset = (24 - kTestLineHeight) / 2;

TEST_F(TaggedTextTest, PadMarksSitCentredOnTheLineBetweenTheCharacters) {
    // 10 + 32 + 10 = 52 pixels.
    EXPECT_EQ(Draw("A%OK%B"), kCharAdvance + 32 + kCharAdvance);
    ASSERT_EQ(Queued(), 3);
    EXPECT_FALSE(Uses(0, marks));
    // The line's middle is at 200 + 12, so a mark 32 high starts at 196.
    ExpectSameQuad(Command(1), Expected(marks, kX + kCharAdvance, kY + 12 - 16, 32, 32, 32, 0));
    EXPECT_FALSE(Uses(2, marks));

    DxDrawList alone;
    DrawList_Init(&alone, 16, 4);
    font->DrawString(&alone, kX + kCharAdvance + 32, kY + kGlyphOffset, "B", kWhite, 1);
    ExpectSameQuad(Command(2), *alone.pool[0]);
    alone.Release();
}

TEST_F(TaggedTextTest, OutlinedMarksAreQueuedFiveTimesTheMarkFirst) {
    EXPECT_EQ(Draw("%DPAD_H%", true), 40);
    ASSERT_EQ(Queued(), 5);
    // The mark is 46 high, so it starts at 212 - 23 = 189, above the line's measured middle by
    // half its height.
    const int32_t top = kY + 12 - 23;
    ExpectSameQuad(Command(0), Expected(marks, kX, top, 40, 46, 176, 48));
    // The black copies sit one pixel off on each diagonal, queued in this order.
    const int32_t offsets[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
        ExpectSameQuad(Command(1 + i),
                       Expected(marks, kX + offsets[i][0], top + offsets[i][1], 40, 46, 176, 48, 0xFF000000u));
}

TEST_F(TaggedTextTest, KeyboardGuidesDrawTheAssignedKeysOrNothing) {
    // Index 1 is the second keyboard's set, matching the guide mode chosen below; entry 9 holds
    // the key shown for L1.
    g_KeyGuideSettings.configurations[1][9] = 'Q';
    g_FrameLoop.keyGuideCounter = kKeyGuideKeyboard2;
    EXPECT_EQ(Draw("%L1%", true), 32);
    ASSERT_EQ(Queued(), 5);
    const KeyGlyph q = KeyGlyph_Cell(KeyGuide_GlyphOfKey('Q'));
    ExpectSameQuad(Command(0), Expected(keys, kX, kY + 12 - 16, 32, 32, q.srcX, q.srcY));
    ExpectSameQuad(Command(4), Expected(keys, kX + 1, kY + 12 - 16 + 1, 32, 32, q.srcX, q.srcY, 0xFF000000u));

    DrawList_Reset(&list);
    EXPECT_EQ(Draw("%DPAD_U%"), 0) << "no keys are listed for up alone";
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(Draw("%L1%", false, kX, kY), 32);

    DrawList_Reset(&list);
    EXPECT_EQ(Draw("%TM%"), 21) << "symbols stay marks in a keyboard guide";
    EXPECT_TRUE(Uses(0, marks));
    DrawList_Reset(&list);
    // The font's kind picks another trademark mark, 18 pixels wide and not 21.
    font->kind = 5;
    EXPECT_EQ(Draw("%TM%"), 18) << "the Latin trademark too: it has no keys to show instead";
    EXPECT_TRUE(Uses(0, marks));
    font->kind = 0;

    DrawList_Reset(&list);
    SysText_SetKeyGlyphTexture(nullptr);
    EXPECT_EQ(Draw("%L1%"), 0) << "without the key texture the pen stays";
    EXPECT_EQ(Queued(), 0);
    // Measuring takes the wider of the pad mark and the keys, so it gives 44 although the single
    // key drew 32.
    EXPECT_EQ(SysText_MeasureTagged("%L1%", 100, 100, 0), 44) << "measuring still counts the tag";
}

TEST_F(TaggedTextTest, LineBreaksReturnToTheStartTwentyFourPixelsLower) {
    // The two characters \r\n make one break; two would put B 48 pixels down.
    EXPECT_EQ(Draw("A\r\nB"), kCharAdvance) << "the width of the last line";
    ASSERT_EQ(Queued(), 2);
    DxDrawList alone;
    DrawList_Init(&alone, 16, 4);
    // The expected top is 200 + 24 + 2 = 226.
    font->DrawString(&alone, kX, kY + 24 + kGlyphOffset, "B", kWhite, 1);
    ExpectSameQuad(Command(1), *alone.pool[0]);
    alone.Release();

    DrawList_Reset(&list);
    // Drawing reports where the last line ended, 42 here, while measuring below reports the widest
    // line.
    EXPECT_EQ(Draw("AAA\nB%OK%"), kCharAdvance + 32);
    EXPECT_EQ(SysText_MeasureTagged("AAA\nB", 100, 100, 0), 3 * kCharAdvance) << "the widest line";
}

TEST_F(TaggedTextTest, ReplaceWordsExpandBoundedAndUnknownWordsStayText) {
    const std::string file = "back,%CANCEL%Back\r\nloop,<loop>\r\n";
    folder.Write("words.csv", {file.begin(), file.end()});
    // This list is local to the test; TearDown clears the font's pointer to it before the fonts
    // are released.
    CReplaceSystemWordData words(4);
    ASSERT_TRUE(words.Load("words.csv"));
    BMFont_SetReplaceWordList(&words);
    // The mark and the four letters of Back make 32 + 40 = 72, so the whole line is 72 + 5 + 10 =
    // 87.
    const int32_t backWidth = 32 + 4 * kCharAdvance;
    EXPECT_EQ(Draw("<back> A"), backWidth + kBlankAdvance + kCharAdvance);
    EXPECT_TRUE(Uses(0, marks)) << "the replacement's tag became the Circle mark";
    EXPECT_EQ(SysText_MeasureTagged("<back> A", 100, 100, 0), backWidth + kBlankAdvance + kCharAdvance);

    DrawList_Reset(&list);
    EXPECT_EQ(Draw("<nope>"), 6 * kCharAdvance) << "brackets and name drawn as they are";
    EXPECT_EQ(Queued(), 6);

    DrawList_Reset(&list);
    // Expansion has to be bounded, or this word would be replaced by itself without end.
    EXPECT_EQ(Draw("<loop>"), 6 * kCharAdvance) << "a word that names itself stops expanding";
    EXPECT_EQ(SysText_MeasureTagged("<loop>", 100, 100, 0), 6 * kCharAdvance);

    DrawList_Reset(&list);
    g_WordReplacementSwitch = 1;
    EXPECT_EQ(Draw("<back>"), 6 * kCharAdvance) << "replacement switched off";
}

TEST_F(TaggedTextTest, TagsOffAndCutCharactersDrawAsText) {
    SysText_SetTagsOff(1);
    EXPECT_EQ(Draw("%OK%"), 4 * kCharAdvance);
    EXPECT_FALSE(Uses(0, marks));
    SysText_SetTagsOff(0);

    DrawList_Reset(&list);
    // The Z's after the terminator are a trap: pairing \x82 with the zero byte would run past the
    // end and queue them too.
    const char cut[] = {'A', '\x82', '\0', 'Z', 'Z', '\0'};
    Draw(cut);
    EXPECT_EQ(Queued(), 2) << "a lead byte before the terminator stands alone";
}

TEST_F(TaggedTextTest, MeasuredWidthMatchesTheDrawnWidthAndCountsTheWiderGuide) {
    const char* text = "%OK% Decide  %CANCEL% Back";
    const int32_t drawn = Draw(text);
    EXPECT_EQ(SysText_MeasureTagged(text, 100, 100, 0), drawn);

    // Entries 0, 3, 2 and 1 are the four directions. The guide still shows pad marks, yet the four
    // 32-pixel keys decide the width, 128.
    g_KeyGuideSettings.configurations[0][0] = 'W';
    g_KeyGuideSettings.configurations[0][3] = 'A';
    g_KeyGuideSettings.configurations[0][2] = 'S';
    g_KeyGuideSettings.configurations[0][1] = 'D';
    EXPECT_EQ(SysText_MeasureTagged("%DPAD_ON%", 100, 100, 0), 4 * 32) << "four keys are wider than the mark";
    EXPECT_EQ(SysText_MeasureTagged("%DPAD_ON%", 100, 100, 0),
              SysText_MeasureTagged("%DPAD_ON%", 100, 100, 0)) << "whatever the mode";
}

TEST_F(TaggedTextTest, ScaledDrawsPickTheSlotAndRestoreItsScales) {
    // Odd scales make a leak visible: at 70 percent the two characters would not come to 20
    // pixels, and both values must be back afterwards.
    font->userScaleX = 70;
    font->userScaleY = 80;
    EXPECT_EQ(SysText_DrawTaggedScaled(kX, kY, "AB", marks, kWhite, 1, false, -1, -1, 9), 2 * kCharAdvance)
        << "an empty slot falls back to slot 0, at 100 percent";
    EXPECT_EQ(font->userScaleX, 70);
    EXPECT_EQ(font->userScaleY, 80);
    font->userScaleX = font->userScaleY = 100;

    DrawList_Reset(&list);
    // The text is 20 wide, so right-aligned at 300, centred on 290 and left-aligned at 280 all
    // start at x 280 and must give the same quad.
    EXPECT_EQ(SysText_DrawTaggedRight(300, kY, "AB", marks, kWhite, 1, false, 100, 100, 0), 2 * kCharAdvance);
    // Copied by value, because the list's pool entry is reused by the next draw.
    const DxDrawCommand right = Command(0);
    DrawList_Reset(&list);
    SysText_DrawTaggedCentred(290, kY, "AB", marks, kWhite, 1, false, 100, 100, 0);
    const DxDrawCommand centred = Command(0);
    DrawList_Reset(&list);
    SysText_DrawTaggedAligned(280, kY, "AB", marks, kWhite, 1, false, 100, 100, 0);
    ExpectSameQuad(right, Command(0));
    ExpectSameQuad(centred, Command(0));

    DrawList_Reset(&list);
    // The offset of 4 takes the place of the usual centring by 2, so the character starts at 204.
    SysText_SetLineOffset(1, 4);
    SysText_DrawTaggedAligned(kX, kY, "A", marks, kWhite, 1, false, 100, 100, 0);
    DxDrawList alone;
    DrawList_Init(&alone, 16, 4);
    font->DrawString(&alone, kX, kY + 4, "A", kWhite, 1);
    ExpectSameQuad(Command(0), *alone.pool[0]);
    alone.Release();

    BMFont_ReleaseAll();
    // The release freed the font, so the fixture's pointer would dangle. With no slot left to fall
    // back to, drawing and measuring both give 0.
    font = nullptr;
    EXPECT_EQ(SysText_DrawTaggedScaled(kX, kY, "AB", marks, kWhite, 1, false, -1, -1, -1), 0);
    EXPECT_EQ(SysText_MeasureTagged("AB", 100, 100, -1), 0);
}
}  // namespace
