// The online text drawer on the recording draw list: what tagged texts queue
// and measure in both drawing modes, alignment, fallbacks, the dispatch by
// font kind, multi-line texts, digit grouping and the scoped styles.
#include "net_text_fixture.h"

#include <cstring>

#include "systext/number_text.h"

namespace {
// The expected x positions below are worked out from kX: at scale 100 a glyph steps 10 pixels, so
// "AB" drawn from the left lands at 100 and 110.
constexpr int32_t kX = 100, kY = 200, kLayer = 100;

TEST_F(NetTextTest, TaggedTextsQueueTheirPiecesAndLeaveRoomForRankColours) {
    // A recognised colour tag queues no glyph but leaves a gap of 32 pixels. In "AB%COLOR_S+%CD"
    // the four letters take 40 and the tag 32, giving 72, and C starts at 100 + 20 + 32 = 152.
    // With tags off all 14 characters are drawn, giving 140. An unknown or lower-case tag vanishes
    // without a gap, and text after a percent sign that is never closed is dropped.
    struct Case {
        const char* text;
        bool tagsOff;
        int32_t width;
        const char* queued;
        std::vector<int32_t> xs;
    };
    const Case cases[] = {
        {"AB%COLOR_S+%CD", false, 72, "ABCD", {100, 110, 152, 162}},
        {"AB%COLOR_S+%CD", true, 140, "AB%COLOR_S+%CD",
         {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230}},
        {"%NONE%X", false, 10, "X", {100}},
        {"X%", false, 10, "X", {100}},
        {"%X", false, 0, "", {}},
        {"%%", false, 0, "", {}},
        {"A%COLOR_EX%%COLOR_F%B", false, 84, "AB", {100, 174}},
        {"A%color_s%B", false, 20, "AB", {100, 110}},
        {"", false, 0, "", {}},
        {nullptr, false, 0, "", {}},
    };
    // Both drawing modes must give the same widths, glyphs and positions, so one table serves for
    // the two.
    for (bool systemMode : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + (c.tagsOff ? " tags off" : "") +
                         (systemMode ? " system text" : " bitmap"));
            NetFont_SetSystemTextMode(systemMode);
            NetFont_SetTagsOff(c.tagsOff);
            // The queue has to be empty before the measuring call, or the check that measuring
            // queues nothing would count glyphs of the previous case.
            Forget();
            EXPECT_EQ(NetFont_MeasureText(c.text), c.width);
            EXPECT_EQ(texts.nextFree, 0) << "measuring queues nothing";
            EXPECT_EQ(NetFont_DrawTaggedText(kX, kY, c.text, kLayer), c.width);
            EXPECT_EQ(QueuedText(), c.queued);
            EXPECT_EQ(QueuedXs(), c.xs);
        }
    }
}

TEST_F(NetTextTest, AlignmentPlacesEachPieceAndAnUnknownOneDrawsNothing) {
    // "AB" is 20 wide, so centring moves it left by 10, to 90, and right alignment by 20, to 80.
    // An unknown value queues nothing, yet the draw still returns the advance of 20.
    struct Case {
        int32_t align;
        std::vector<int32_t> xs;
    };
    const Case cases[] = {
        {kNetAlignLeft, {100, 110}},
        {kNetAlignCentre, {90, 100}},
        {kNetAlignRight, {80, 90}},
        {7, {}},
        {-1, {}},
    };
    for (bool systemMode : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.align) + (systemMode ? " system text" : " bitmap"));
            NetFont_SetSystemTextMode(systemMode);
            // The raw number goes straight into the state, because NetFont_AlignFromInt would turn
            // 7 into left and the unknown case would never reach the drawer.
            g_NetFontState.textAlign = c.align;
            g_NetFontState.numberAlign = c.align;
            Forget();
            EXPECT_EQ(NetFont_DrawTaggedText(kX, kY, "AB", kLayer), 20) << "the advance is the measured width";
            EXPECT_EQ(QueuedXs(), c.xs);
            // Emptied again so that the positions read next belong to the number channel alone.
            Forget();
            NetFont_DrawNumberText(kX, kY, "12", kLayer);
            EXPECT_EQ(QueuedXs(), c.xs) << "number channel";
        }
    }
    EXPECT_EQ(NetFont_AlignFromInt(7), kNetAlignLeft);
    EXPECT_EQ(NetFont_AlignFromInt(2), kNetAlignRight);
}

TEST_F(NetTextTest, FontSlotsFallBackToSlotZeroAndFontsStayIdle) {
    // Slot -1 stands for the default slot, which is set to 2 here; the other numbers that have no
    // font of their own, -7 included, end at slot 0.
    struct Case {
        int32_t slot;
        int32_t drawnBy;
    };
    const Case cases[] = {{0, 0}, {3, 3}, {9, 0}, {500, 0}, {-7, 0}, {-1, 2}};
    g_BMFontDefaultSlot = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        NetFont_SetSystemTextMode(false);
        NetFont_SetFont(c.slot);
        NetFont_SetScale(150, 150);
        Forget();
        EXPECT_EQ(NetFont_GetFontIndex(), c.drawnBy);
        // At scale 150 the step of 10 becomes 15, while the glyph itself grows from 8 to 12
        // pixels.
        EXPECT_EQ(NetFont_DrawTaggedText(kX, kY, "A", kLayer), 15);
        const std::vector<QueuedGlyph> glyphs = Queued();
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_EQ(glyphs[0].slot, c.drawnBy);
        EXPECT_EQ(glyphs[0].width, 12) << "the bitmap draw takes the channel scale";
        // The scale belongs to the text channel and is lent to the font only for the draw. Left on
        // the slot, it would also resize texts of other users of that font.
        EXPECT_EQ(BMFontSlots[c.drawnBy]->userScaleX, 100);
        EXPECT_EQ(BMFontSlots[c.drawnBy]->userScaleY, 100);
    }
    // This comes after the loop because it takes away the fallback that most of the cases above
    // rely on.
    BMFont_ReleaseSlot(0);
    NetFont_SetFont(5);
    EXPECT_EQ(NetFont_MeasureText("AB"), 0) << "an empty slot and no slot 0 measure 0";
    EXPECT_EQ(NetFont_DrawTaggedText(kX, kY, "AB", kLayer), 0);
}

TEST_F(NetTextTest, FontKindsDispatchAndTightSpacingIsForJapaneseOnly) {
    // Measuring and drawing choose their spacing separately. With kind 2 in language 0 both step
    // by 7, so three glyphs take 21; kind 15 measures the same 21 but draws at the plain step and
    // returns 30. In language 1 kind 2 is plain in both. Kinds 18 and -1 measure 0 and queue
    // nothing.
    struct Case {
        int32_t kind;
        int32_t language;
        int32_t measured;
        int32_t drawn;
        std::vector<int32_t> xs;
    };
    // Tight spacing takes two pixels off each glyph's step of 10.
    const Case cases[] = {
        {2, 0, 21, 21, {100, 107, 114}},  {15, 0, 21, 30, {100, 110, 120}}, {2, 1, 30, 30, {100, 110, 120}},
        {3, 0, 30, 30, {100, 110, 120}},  {0, 0, 30, 30, {100, 110, 120}},  {17, 0, 30, 30, {100, 110, 120}},
        {18, 0, 0, 0, {}},                {-1, 0, 0, 0, {}},
    };
    NetFont_SetSystemTextMode(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " in language " + std::to_string(c.language));
        g_DisplaySettings.Language = c.language;
        Forget();
        EXPECT_EQ(NetFont_MeasureByKind(c.kind, "ABC"), c.measured);
        EXPECT_EQ(NetFont_DrawByKind(c.kind, kX, kY, "ABC", kLayer), c.drawn);
        EXPECT_EQ(QueuedXs(), c.xs);
        // The cases share slot 0, so tight spacing left behind by one would narrow the glyphs of
        // the next.
        EXPECT_EQ(BMFontSlots[0]->letterSpacing, 1) << "spacing is idle again";
    }
}

TEST_F(NetTextTest, LinesAreCentredOneAndAHalfLineHeightsApart) {
    NetFont_SetSystemTextMode(false);
    NetFont_DrawLinesCentred(kX, kY, "A\r\n\r\nBC\n", kLayer);
    const std::vector<QueuedGlyph> glyphs = Queued();
    // Only A, B and C become glyphs; the carriage returns and line feeds queue nothing.
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].x, kX - 5);
    EXPECT_EQ(glyphs[1].x, kX - 10);
    // A and BC are a single step of 15 apart although an empty line stands between them, so an
    // empty line takes no height.
    EXPECT_EQ(glyphs[1].y - glyphs[0].y, 15);
    NetFont_DrawLinesCentred(kX, kY, nullptr, kLayer);
    EXPECT_EQ(texts.nextFree, 3);
}

TEST_F(NetTextTest, DigitGroupingCountsEachRunFromItsRight) {
    // Commas are placed in the text itself, not in a converted number, so eleven digits work as
    // well as four. A minus sign or a space ends a run: "123 4567" becomes "123 4,567". A null
    // source gives an empty string.
    struct Case {
        const char* source;
        bool grouping;
        const char* grouped;
    };
    const Case cases[] = {
        {"999", true, "999"},
        {"1000", true, "1,000"},
        {"1000000", true, "1,000,000"},
        {"1234567", false, "1234567"},
        {"-1234", true, "-1,234"},
        {"123 4567", true, "123 4,567"},
        {"99999999999", true, "99,999,999,999"},
        {"", true, ""},
        {nullptr, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source ? c.source : "(null)");
        NetFont_SetGrouping(c.grouping);
        char out[kNetTextBuffer];
        NetFont_GroupThousands(out, sizeof out, c.source);
        EXPECT_STREQ(out, c.grouped);
    }
    NetFont_SetGrouping(true);
    // Six bytes hold five characters and the terminator, so "1,234,567" is cut to "1,234". The
    // commas are still those of the full number.
    char small[6];
    NetFont_GroupThousands(small, sizeof small, "1234567");
    EXPECT_STREQ(small, "1,234") << "cut to the buffer, never past it";

    // The same grouping as the menus' number texts wherever those have one.
    for (uint32_t value : {0u, 7u, 999u, 1000u, 65535u, 999999u, 1000000u, 123456789u, 999999999u}) {
        char menus[16], online[kNetTextBuffer];
        FormatNumberWithCommas(value, menus, sizeof menus);
        NetFont_GroupThousandsForced(online, sizeof online, std::to_string(value).c_str());
        EXPECT_STREQ(online, menus) << value;
    }
    // Grouping was on before the loop, so the forced call does not put the earlier setting back; a
    // caller that still wants grouping must switch it on again.
    EXPECT_FALSE(g_NetFontState.grouping) << "forced grouping switches it off after";
}

TEST_F(NetTextTest, NumberTextsGroupAndScaleBothMeasureAndDraw) {
    NetFont_SetGrouping(true);
    NetFont_SetNumberScale(200, 200);
    NetFont_SetNumberAlign(kNetAlignRight);
    // The comma is measured like a digit, so "1234" counts as five glyphs. At scale 200 each steps
    // 19, which makes 95, and right alignment puts the first one at 100 - 95 = 5.
    EXPECT_EQ(NetFont_MeasureNumberText("1234"), 5 * 19);
    NetFont_DrawNumberText(kX, kY, "1234", kLayer);
    EXPECT_EQ(QueuedText(), "1,234");
    EXPECT_EQ(Queued().front().x, kX - 5 * 19);
    EXPECT_EQ(Queued().front().width, 16);
    EXPECT_EQ(BMFontSlots[0]->userScaleX, 100);
}

TEST_F(NetTextTest, StylesApplyTheirFieldsAndRestoreTheDefaults) {
    {
        SCOPED_TRACE("an inner style undoes the outer one's field");
        NetTextStyle outer;
        outer.SetColourValue(kNetTextYellow);
        outer.SetScaleValues(80, 80);
        outer.Apply();
        {
            NetTextStyle inner;
            inner.SetColourValue(0xFFFF0000u);
            inner.Apply();
            EXPECT_EQ(g_NetFontState.textColour, 0xFFFF0000u);
        }
        EXPECT_EQ(g_NetFontState.textColour, kWhite) << "the default, not the outer yellow";
        EXPECT_EQ(g_NetFontState.textScaleX, 80) << "fields the inner style did not set stay";
    }
    // The outer style has gone out of scope by now, and its destructor has put the scale back.
    EXPECT_EQ(g_NetFontState.textScaleX, 100);
    {
        SCOPED_TRACE("a pixel height overrides a scale, with the font before the style's own");
        NetTextStyle style;
        // The 80 set here must lose to the pixel height: 30 pixels on a font 10 high is a scale of
        // 300, and it reaches the text and number channels alike.
        style.SetScaleValues(80, 80);
        style.SetPixelHeightValue(30);
        style.SetFontValue(3);
        style.Apply();
        EXPECT_TRUE(style.applied);
        EXPECT_EQ(g_NetFontState.textScaleY, 300);
        EXPECT_EQ(g_NetFontState.numberScaleX, 300);
        EXPECT_EQ(g_NetFontState.textFont, 3);
        style.Restore();
        EXPECT_EQ(g_NetFontState.textScaleY, 100);
        EXPECT_EQ(g_NetFontState.textFont, 0);
    }
    {
        SCOPED_TRACE("restore after clear changes nothing");
        NetTextStyle style;
        style.SetAlignValue(9);
        style.Apply();
        EXPECT_EQ(g_NetFontState.textAlign, kNetAlignLeft) << "an unknown alignment counts as left";
        NetFont_SetColour(0xFF00FF00u);
        style.SetColourValue(kNetTextYellow);
        // Clearing makes the style forget that it was applied, so the Restore that follows leaves
        // the green in place.
        style.Clear();
        style.Restore();
        EXPECT_EQ(g_NetFontState.textColour, 0xFF00FF00u);
        EXPECT_FALSE(style.applied);
        // Set back by hand, since the cleared style will no longer do it.
        NetFont_SetColour(kWhite);
    }
    {
        SCOPED_TRACE("a scope guard restores, presets set their fields");
        NetTextStyle style;
        style.SetSmallYellow();
        {
            // The style outlives this block, so it is the guard and not the style's destructor
            // that restores the defaults at the closing brace.
            const NetTextStyleScope scope(style);
            style.Apply();
            EXPECT_EQ(g_NetFontState.numberColour, kNetTextYellow);
            EXPECT_EQ(g_NetFontState.textScaleX, kNetTextSmallScale);
        }
        EXPECT_EQ(g_NetFontState.numberColour, kWhite);
        // The argument becomes the alpha of both colours, 0x80 over white and 0x80 over black. The
        // font's pixel height replaces the small scale set earlier.
        style.InitFromFont(0x80);
        EXPECT_EQ(style.colour, 0x80FFFFFFu);
        EXPECT_EQ(style.edgeColour, 0x80000000u);
        EXPECT_EQ(style.pixelHeight, kFontHeight);
        EXPECT_FALSE(style.setScale);
    }
    // For the line height a scale beats a pixel height, the reverse of what Apply does. Only the
    // vertical scale counts: 200 percent of the default 18 is 36, and the 30 is ignored.
    struct Height {
        const char* name;
        void (*fill)(NetTextStyle&);
        int32_t lineHeight;
    };
    const Height heights[] = {
        {"nothing set", [](NetTextStyle&) {}, 18},
        {"small", [](NetTextStyle& s) { s.SetSmall(); }, 14},
        {"pixel height", [](NetTextStyle& s) { s.SetPixelHeightValue(30); }, 30},
        {"scale wins", [](NetTextStyle& s) { s.SetScaleValues(50, 200), s.SetPixelHeightValue(30); }, 36},
    };
    for (const Height& h : heights) {
        SCOPED_TRACE(h.name);
        NetTextStyle style;
        h.fill(style);
        EXPECT_EQ(style.GetLineHeight(), h.lineHeight);
    }
}

TEST_F(NetTextTest, ChainsAndReferencesRestoreWhatTheyPointAt) {
    // Declared before the chain that will point at it, so it is destroyed after the chain.
    NetTextStyle base;
    base.SetColourValue(kNetTextYellow);
    NetTextStyleChain chain;
    EXPECT_EQ(chain.GetLineHeight(), kFontHeight);
    chain.Apply();
    EXPECT_EQ(g_NetFontState.textScaleY, 100) << "its own style at the default height";
    chain.Link(&base);
    chain.Apply();
    EXPECT_EQ(g_NetFontState.textColour, kNetTextYellow);
    // A linked style takes over the answer: base sets neither a scale nor a pixel height, so the
    // height is the default 18 and no longer the font's own.
    EXPECT_EQ(chain.GetLineHeight(), 18);
    chain.ReleaseChained();
    EXPECT_EQ(g_NetFontState.textColour, kWhite);
    EXPECT_FALSE(base.setColour) << "the base record is cleared too";

    NetTextStyle other;
    other.SetGroupingValue(true);
    NetTextStyleRef ref;
    // With nothing linked yet, Apply has to be harmless.
    ref.Apply();
    ref.Link(&other);
    ref.Apply();
    EXPECT_TRUE(g_NetFontState.grouping);
    // Unlinking both undoes what the referenced style applied and drops the pointer to it.
    ref.Unlink();
    EXPECT_FALSE(g_NetFontState.grouping);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(NetTextTest, LiteralModeTurnsAllThreeSwitchesTogether) {
    NetFont_SetLiteralMode(true);
    EXPECT_TRUE(g_NetFontState.tagsOff);
    EXPECT_EQ(SysText_TagsOff(), 1);
    // This switch is inverted: 1 means that word replacement is off, as the wordReplacementOff
    // field below shows.
    EXPECT_EQ(g_WordReplacementSwitch, 1);
    NetFont_SetLiteralMode(false);
    const NetLiteralSwitches off = NetFont_LiteralSwitches();
    EXPECT_FALSE(off.tagsOff);
    EXPECT_EQ(off.buttonTagsOff, 0);
    EXPECT_EQ(off.wordReplacementOff, 0);
}

}  // namespace
