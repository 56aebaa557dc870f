// Message textures on the recording device: slots, widths, the reveal in
// pieces, slot alphas, the wipe, erasing and restoring the sheet.
#include "../gfx_fixture.h"
#include "../fonts/font_test_support.h"

#include "gfx/message_texture.h"

namespace {
class MessageTextureTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        DrawList_InitDefault();
    }
    void TearDown() override {
        // The message lets go of its textures first, before the draw list and the base fixture are
        // taken down.
        message.Release();
        DrawList_FreeDefault();
        RecordingDeviceTest::TearDown();
    }
    // Lines of these widths, one per text id from 0.
    void AddLines(std::initializer_list<int32_t> widths) {
        // FindSlot gives the next text id a row and SetLineWidth then records that text's width,
        // so the two calls go in pairs and in this order. The position written to x and y is not
        // needed here.
        for (const int32_t width : widths) {
            int32_t x, y;
            message.FindSlot(&x, &y);
            message.SetLineWidth(width, 0);
        }
    }
    int32_t Queued() const { return DrawList_Default()->nextFree; }
    const DxDrawCommand& Quad(int32_t i) const { return *DrawList_Default()->pool[size_t(i)]; }
    int64_t Events(GpuEventKind kind) const {
        int64_t n = 0;
        // The comparison counts as 0 or 1, so the sum is the number of events of that kind.
        for (const GpuEvent& event : gpu.events) n += event.kind == kind;
        return n;
    }

    CMessageTexture message;
};

TEST_F(MessageTextureTest, SheetRowsBecomeSlotsAndFullSheetsDrawAtTheYBase) {
    ASSERT_TRUE(message.Create(0, 256, 512));
    message.SetLayout(4, 0, 40);
    // Only whole rows count: 512 / 40 is 12.8, which makes 12 slots.
    EXPECT_EQ(message.slots.size(), 12u);

    message.Create(0, 256, 80);
    message.SetLayout(4, 6, 40);
    int32_t x = 0, y = 0;
    // A sheet 80 high has two rows of 40, at 6 and 46 with the y base of 6. The third text finds
    // both rows taken and is given the y base itself.
    for (const int32_t expectedY : {6, 46, 6}) {
        message.FindSlot(&x, &y);
        EXPECT_EQ(x, 4);
        EXPECT_EQ(y, expectedY);
    }
    EXPECT_EQ(message.slots, (std::vector<int32_t>{0, 1})) << "a third text takes no slot";
}

TEST_F(MessageTextureTest, TheRevealShowsWholePiecesLineByLine) {
    ASSERT_TRUE(message.Create(0, 256, 128));
    message.SetLayout(2, 0, 32);
    message.drawX = 100;
    message.drawY = 50;
    AddLines({100, 50});
    // The steps are fewer than the pieces. Widths 100 and 50 make 5 and 3 pieces of 24, yet 7
    // steps show them all, because the step from 4 to 5 completes the first line and also shows
    // the first piece of the second.
    EXPECT_EQ(message.CountRevealSteps(), 7);

    struct Case {
        int32_t reveal;
        int32_t lines;
        std::vector<std::pair<int32_t, int32_t>> piecesPerLine;  // text id, pieces
    };
    const Case cases[] = {
        {5, 2, {{0, 5}, {1, 1}}},
        {7, 2, {{0, 5}, {1, 3}}},
        {4, 1, {{0, 3}}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        // RenderLines adds to the queue, so it is emptied before each case to make the quads count
        // from 0.
        DrawList_Reset(nullptr);
        EXPECT_EQ(message.RenderLines(c.reveal), c.lines) << "reveal " << c.reveal;
        int32_t q = 0;
        for (const auto& [textId, pieces] : c.piecesPerLine) {
            for (int32_t j = 0; j < pieces; ++j, ++q) {
                // This check must come before Quad, which reads the pool at that index without
                // looking at the count.
                ASSERT_LT(q, Queued()) << "reveal " << c.reveal;
                // Screen and sheet move on together by 24 a piece. The screen x of 102 is drawX
                // 100 plus the layout's 2, and the last piece keeps its full 24 even where the
                // line is shorter.
                ExpectSameQuad(Quad(q), TexRectCommand(message.sheet, 102 + j * 24, 50 + textId * 32, 24, 32,
                                                       2 + j * 24, textId * 32, 24, 32, 0xFFFFFFFFu));
            }
        }
        EXPECT_EQ(Queued(), q) << "reveal " << c.reveal;
    }

    DrawList_Reset(nullptr);
    message.SetSlotAlpha(1, 128);
    // A reveal of -1 draws each line as one quad. Its width is the text's plus the layout's x of
    // 2, so 100 becomes 102, and the slot alpha of 128 becomes 0x80 in the colour.
    EXPECT_EQ(message.RenderLines(-1), 2);
    ASSERT_EQ(Queued(), 2);
    ExpectSameQuad(Quad(0), TexRectCommand(message.sheet, 102, 50, 102, 32, 2, 0, 102, 32, 0xFFFFFFFFu));
    ExpectSameQuad(Quad(1), TexRectCommand(message.sheet, 102, 82, 52, 32, 2, 32, 52, 32, 0x80FFFFFFu));
}

TEST_F(MessageTextureTest, ATextsIdPlacesItsLineAndUnknownWidthsCountAsWide) {
    ASSERT_TRUE(message.Create(0, 256, 128));
    message.SetLayout(0, 0, 32);
    // Starting at id 2 sets ids and widths apart: slot 0 holds text 2, but the only width lies at
    // index 0. The missing width counts as 1024, which makes 43 steps.
    message.nextTextId = 2;
    AddLines({30});
    EXPECT_EQ(message.slots[0], 2);
    EXPECT_EQ(message.CountRevealSteps(), (1024 + 23) / 24) << "no width was recorded for text 2";
    // With 1 as the second argument the 40 takes the place of the 30 instead of being added after
    // it.
    message.SetLineWidth(40, 1);
    EXPECT_EQ(message.widths, std::vector<int32_t>{40});
    // Once frozen, the widths ignore further calls.
    message.widthsFrozen = true;
    message.SetLineWidth(50, 0);
    EXPECT_EQ(message.widths, std::vector<int32_t>{40});

    message.drawX = 100;
    message.drawY = 200;
    message.yBase = 4;
    int32_t x = 0, y = 0;
    // Text 3 has no slot here. Its place comes from the id alone: 3 * 32 + 4 + 200 = 300.
    message.LinePos(3, &x, &y, true);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(100, 3 * 32 + 4 + 200));
    CMessageTexture copy;
    ASSERT_TRUE(copy.Create(0, 256, 64));
    message.CopyLayoutTo(copy);
    EXPECT_EQ(copy.widths, std::vector<int32_t>{40});
    EXPECT_EQ(copy.drawY, 200);
    // The slot count is worked out anew from the copy's height, 64 / 32 = 2, while the source
    // sheet has 4.
    EXPECT_EQ(copy.slots.size(), 2u) << "its own sheet's rows at the copied line height";
}

TEST_F(MessageTextureTest, TheWipeAcceleratesToTheTopInSevenSteps) {
    ASSERT_TRUE(message.Create(1, 256, 128));
    std::vector<int32_t> percents;
    std::vector<bool> answers;
    for (int32_t i = 0; i < 8; ++i) {
        answers.push_back(message.StepWipe());
        percents.push_back(message.wipePercent);
    }
    // The steps grow by 4 each time: 6, 10, 14, 18, 22, 26. The seventh would be 30 and pass the
    // end, so 96 stops at 100, and the call that arrives there already answers false.
    EXPECT_EQ(percents, (std::vector<int32_t>{6, 16, 30, 48, 70, 96, 100, 100}));
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true, true, true, false, false}));

    // The lines go through the wipe texture, which is queued from the row the
    // wipe has reached.
    message.SetLayout(0, 0, 32);
    AddLines({40, 60});
    // The loop above left the wipe at its end, so it starts over; two steps bring it to 16
    // percent.
    message.ResetWipe();
    message.StepWipe();
    message.StepWipe();
    message.drawX = 10;
    EXPECT_EQ(message.RenderLines(-1), 2);
    ASSERT_EQ(Queued(), 1);
    // Both lines share one quad, 2 * 32 = 64 high. Its source begins at row 64 * 16 / 100 = 10.
    ExpectSameQuad(Quad(0), TexRectCommand(message.wipe, 10, 0, 256, 64, 0, 64 * 16 / 100, 256, 64, 0xFFFFFFFFu));
    CMessageTexture plain;
    ASSERT_TRUE(plain.Create(0, 64, 64));
    EXPECT_FALSE(plain.StepWipe());
}

TEST_F(MessageTextureTest, ClearingErasingAndRestoringTheSheet) {
    ASSERT_TRUE(message.Create(0, 256, 128));
    message.SetLayout(0, 0, 32);
    AddLines({10, 20, 30});
    // Events recorded while the sheet was made and filled are dropped, so the counts below belong
    // to the one call that follows.
    gpu.Forget();
    message.ClearAll();
    EXPECT_EQ(Events(GpuEventKind::Clear), 1) << "only the sheet: kind 0 has no wipe texture";
    EXPECT_EQ(message.slots, (std::vector<int32_t>{-1, -1, -1, -1}));
    EXPECT_TRUE(message.widths.empty());

    AddLines({10, 20, 30});
    gpu.Forget();
    // Id 9 is in no slot and is passed over without failing.
    const int32_t erase[] = {1, 2, 9};
    message.EraseTexts(erase, 3);
    // Text 0 is back in slot 0, so ClearAll also restarted the ids.
    EXPECT_EQ(message.slots, (std::vector<int32_t>{0, -1, -1, -1}));
    EXPECT_EQ(Events(GpuEventKind::DrawIndexed), 1) << "one rectangle over the two neighbouring rows";

    message.RestoreTexture();
    ASSERT_NE(message.sheet, nullptr);
    EXPECT_EQ(DxTex_GetSurfaceWidth(message.sheet), 256);
    EXPECT_EQ(DxTex_GetSurfaceHeight(message.sheet), 128);
    EXPECT_EQ(DxTex_GetFormat(message.sheet), kDxFmtA8R8G8B8);

    // TearDown releases the message once more, so Release has to accept one that is already empty.
    message.Release();
    EXPECT_EQ(message.RenderLines(-1), 0) << "no sheet, nothing drawn";
}
}  // namespace
