// The titled and banner windows, the dialog pictures and the sample window
// sheets, on the recording backend over the staged sample game: the tests
// read back what the window kit queued into the draw list.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/gfx_fixture.h"
#include "gfx/image_pixels.h"
#include "scene/palette_ramp_table.h"
#include "scene/scene_dlg_pictures.h"
#include "platform/gpu/gpu_objects.h"
#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"
#include "scene/sys_window_sheets.h"

namespace {

// The windows under test queue into this layer alone, so reading it back gives just their pieces.
constexpr int32_t kLayer = 7;

// A queued textured rectangle: where it lands and what part of which sheet.
struct Piece {
    GpuTexture* texture;
    int32_t x, y, w, h;
    int32_t sx, sy, sw, sh;
    uint32_t colour;
};

// Starts inside out, so the first piece added sets all four edges. With no pieces it stays that
// way, with top greater than bottom, which is why tests make sure there are glyphs before they use
// a text's box.
struct Box {
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    void Add(const Piece& p) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + p.w);
        bottom = std::max(bottom, p.y + p.h);
    }
};

class WindowKitTest : public ::testing::Test {
protected:
    // The order matters: the device is created on the recording backend, and the fonts and sheets
    // are loaded onto the device. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        Gpu_SetBackend(&gpu);
        StartTestDevice(kScreenWidth, kScreenHeight);
        LangPath_StartUp();
        BMFont_LoadLanguageSet(0);
        DrawList_InitDefault();
        ASSERT_EQ(SysWinSkin_Load(), kSysWinTextureCount) << "every sample sheet is staged";
    }
    // Sheets and fonts are released while their device still exists. The backend pointer is
    // cleared last, because it points to a member of this fixture.
    void TearDown() override {
        DrawList_FreeDefault();
        SceneDlgPictures_Release();
        BMFont_ReleaseAll();
        StopTestDevice();
        Gpu_SetBackend(nullptr);
    }

    // The layer's rectangles in queue order (the list keeps the newest first).
    static std::vector<Piece> Pieces(int32_t layer) {
        std::vector<Piece> pieces;
        // The walk ends at a null link or at the next head node. Each node is read as a textured
        // quad without looking at its kind, so a test that queues other commands into the layer
        // can't use this.
        for (const DrawNode* node = DrawList_Default()->layers[layer].next; node && node->kind != kDrawCmdHead;
             node = node->next) {
            const DxDrawCommand& c = *static_cast<const DxDrawCommand*>(node);
            const DxScreenVertex* v = c.quad.v;
            // Corner 0 is the top left and corner 3 the bottom right. The colour is taken from
            // corner 0 alone.
            Piece p{c.quad.state.texture, int32_t(v[0].x), int32_t(v[0].y), int32_t(v[3].x - v[0].x),
                    int32_t(v[3].y - v[0].y), 0, 0, 0, 0, v[0].diffuse};
            if (p.texture) {
                const float width = float(p.texture->Width()), height = float(p.texture->Height());
                // Turns texture coordinates back into sheet pixels. The near corner is taken to
                // lie half a pixel in, and 0.01 keeps float error from truncating to the pixel
                // below: a u of 32.5 / 256 gives 32.01, so 32. The far corner is only truncated,
                // so 64 and 64.5 both give 64 and a width of 32.
                p.sx = int32_t(v[0].u * width - 0.5f + 0.01f);
                p.sy = int32_t(v[0].v * height - 0.5f + 0.01f);
                p.sw = int32_t(v[3].u * width + 0.01f) - p.sx;
                p.sh = int32_t(v[3].v * height + 0.01f) - p.sy;
            }
            // Putting each piece at the front turns the newest-first list into queue order.
            pieces.insert(pieces.begin(), p);
        }
        return pieces;
    }
    static std::vector<Piece> From(const std::vector<Piece>& pieces, int32_t sheet) {
        std::vector<Piece> out;
        GpuTexture* texture = DxTex_GetTexture(SysWinSkin_Get(sheet));
        std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(out),
                     [&](const Piece& p) { return p.texture == texture; });
        return out;
    }
    static Box Bounds(const std::vector<Piece>& pieces) {
        Box box;
        for (const Piece& p : pieces) box.Add(p);
        return box;
    }
    // The glyphs of font 3 among the pieces.
    static std::vector<Piece> Glyphs(const std::vector<Piece>& pieces) {
        std::vector<Piece> out;
        std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(out), [](const Piece& p) {
            for (int32_t sheet = 0; sheet < kSysWinTextureCount; ++sheet)
                if (p.texture == DxTex_GetTexture(SysWinSkin_Get(sheet))) return false;
            return true;
        });
        return out;
    }
    // The window spans 440 to 840 across, as x is its middle. What y means depends on the draw
    // call: the middle for the titled, caption and pause windows, the top edge for DrawFrame and
    // DrawBanner.
    static SysWindowDesc Window(float ratio) {
        SysWindowDesc desc;
        desc.x = 640;
        desc.y = 360;
        desc.width = 400;
        desc.height = 200;
        desc.openRatio = ratio;
        desc.colour = 0xFFFFFFFFu;
        desc.layer = kLayer;
        return desc;
    }

    GpuRecordingBackend gpu;
};

// The titled and the caption window both open the frame to the ratio and
// show the caption bar only above 0.9; the colour is the caller's.
TEST_F(WindowKitTest, WindowsOpenToTheirRatioAndShowTheCaptionWhenNearlyOpen) {
    struct Case {
        float ratio;
        int32_t innerHeight;
        bool caption;
    };
    // The inner height is 200 times the ratio, so 0.95 gives 190 and 0.25 gives 50.
    const Case cases[] = {{1.0f, 200, true}, {0.95f, 190, true}, {0.5f, 100, false}, {0.25f, 50, false}};
    // Pointers to the two draw methods run the same cases through both windows.
    for (auto draw : {&SysWindowDesc::DrawTitled, &SysWindowDesc::DrawCaption}) {
        for (const Case& c : cases) {
            // Without this the pieces of the previous case would still be in the layer and be
            // measured as well.
            DrawList_Reset(nullptr);
            SysWindowDesc desc = Window(c.ratio);
            desc.colour = 0x80FFFFFFu;
            desc.caption = "Decide";
            (desc.*draw)();
            std::vector<Piece> frame = From(Pieces(kLayer), kSysWinSkin);
            // The caption bar is told from the frame by where it lands, a fixed screen row that
            // doesn't depend on the window.
            const bool captionShown =
                std::any_of(frame.begin(), frame.end(), [](const Piece& p) { return p.y == kSysWinCaptionY; });
            EXPECT_EQ(captionShown, c.caption) << c.ratio;
            // The bar has to go before measuring, since it lies apart from the frame and would
            // stretch the box.
            std::erase_if(frame, [](const Piece& p) { return p.y == kSysWinCaptionY; });
            const Box box = Bounds(frame);
            // The frame adds 32 pixels outside the inner size on each side, and only the height
            // follows the ratio. At 0.5 it runs from 408 to 872 across and from 360 - 50 - 32 =
            // 278 down for 100 + 64 = 164.
            EXPECT_EQ(box.left, 640 - 200 - 32) << c.ratio;
            EXPECT_EQ(box.right, 640 + 200 + 32) << c.ratio;
            EXPECT_EQ(box.top, 360 - c.innerHeight / 2 - 32) << c.ratio;
            EXPECT_EQ(box.bottom - box.top, c.innerHeight + 64) << c.ratio;
            for (const Piece& p : frame) EXPECT_EQ(p.colour, 0x80FFFFFFu) << "the caller's colour";
        }
    }
}

TEST_F(WindowKitTest, FrameHangsFromItsTopWithTheTitleAboveWhateverTheRatio) {
    // A ratio of 0 would shut a titled window. DrawFrame must ignore it and draw the full height,
    // from 200 - 32 = 168 to 432.
    SysWindowDesc desc = Window(0.0f);
    desc.y = 200;
    desc.title = "List";
    desc.DrawFrame();
    const std::vector<Piece> pieces = Pieces(kLayer);
    const Box frame = Bounds(From(pieces, kSysWinSkin));
    EXPECT_EQ(frame.top, 200 - 32);
    EXPECT_EQ(frame.bottom, 200 + 200 + 32);
    EXPECT_EQ(frame.left, 640 - 200 - 32);
    const Box title = Bounds(Glyphs(pieces));
    // Also fails when no glyph was queued, because an empty box has its top above its bottom in
    // value.
    ASSERT_LT(title.top, title.bottom);
    // The title's line starts 48 pixels above the window's top, at 152, and the glyphs must stay
    // within one line height.
    EXPECT_GE(title.top, 200 - 48);
    EXPECT_LE(title.bottom, 200 - 48 + SysWin_Font3LineHeight());
    // Glyph pictures needn't fill their advance widths, so the middle of their box may be a few
    // pixels off.
    EXPECT_NEAR((title.left + title.right) / 2, 640, 3);
}

TEST_F(WindowKitTest, ShutTitledWindowQueuesNothingButABannerIgnoresTheRatio) {
    // A negative ratio must count as shut, and not give a frame of negative height.
    for (float ratio : {0.0f, -0.5f}) {
        DrawList_Reset(nullptr);
        SysWindowDesc desc = Window(ratio);
        desc.title = "Options";
        desc.caption = "Decide";
        desc.DrawTitled();
        EXPECT_TRUE(Pieces(kLayer).empty()) << ratio;
    }
    DrawList_Reset(nullptr);
    SysWindowDesc banner = Window(0.0f);
    banner.y = 300;
    banner.DrawBanner();
    const Box box = Bounds(Pieces(kLayer));
    // A banner has no 32-pixel border: it covers exactly 440 to 840 and, with y as its top, 300 to
    // 500.
    EXPECT_EQ(box.left, 440);
    EXPECT_EQ(box.right, 840);
    EXPECT_EQ(box.top, 300);
    EXPECT_EQ(box.bottom, 500);

    for (int32_t side : {0, 1}) {
        DrawList_Reset(nullptr);
        SysWindowDesc flat = Window(1.0f);
        (side == 0 ? flat.width : flat.height) = 0;
        flat.DrawBanner();
        EXPECT_TRUE(Pieces(kLayer).empty()) << "a banner without " << (side == 0 ? "width" : "height");
    }
}

TEST_F(WindowKitTest, TitlePictureSitsOnTheSidePanelAboveTheFrame) {
    SysWindowDesc desc = Window(0.5f);
    desc.titlePicture = 17;
    desc.title = "ignored while a picture is set";
    desc.DrawTitled();
    const std::vector<Piece> pieces = Pieces(kLayer);
    // The picture takes the place of the text title, so no glyph may be queued.
    ASSERT_TRUE(Glyphs(pieces).empty());
    const std::vector<Piece> titles = From(pieces, kSysWinTitle0);
    ASSERT_EQ(titles.size(), 1u);
    const Piece& title = titles[0];
    EXPECT_EQ(pieces.front().texture, title.texture) << "queued first: it lies on top of its panel";
    const SysSheetRect source = SysSheet_TitlePicture(17);
    EXPECT_EQ((std::vector<int32_t>{title.sx, title.sy, title.sw, title.sh}),
              (std::vector<int32_t>{source.x, source.y, source.w, source.h}));

    // The frame's outer top is 360 - 50 - 32 = 278; the panel rests 16 pixels
    // over it, 64 high and the picture's width plus 32 each side.
    const int32_t panelLeft = 640 - 200 - 32;
    const int32_t panelTop = 278 - 64 + 16;
    // The panel's corner is at 408, 230, so the picture starts at 440, 246.
    EXPECT_EQ(title.x, panelLeft + 32);
    EXPECT_EQ(title.y, panelTop + 16);
    const Box all = Bounds(From(pieces, kSysWinSkin));
    // These bounds take in both frame and panel. The panel reaches higher than the frame's 278 and
    // shares its left edge.
    EXPECT_EQ(all.top, panelTop);
    EXPECT_EQ(all.left, panelLeft);

    // The pause style puts its picture 16 pixels below the window's top.
    DrawList_Reset(nullptr);
    SysWindowDesc pause = Window(1.0f);
    pause.height = 400;
    pause.titlePicture = 1;
    pause.DrawPauseStyle();
    const std::vector<Piece> heading = From(Pieces(kLayer), kSysWinTitle0);
    ASSERT_EQ(heading.size(), 1u);
    // 128 pixels left of the window's middle at 640. The window's top is 360 - 200 = 160, so the
    // picture starts at 176.
    EXPECT_EQ(heading[0].x, 512);
    EXPECT_EQ(heading[0].y, 360 - 200 + 16);
    // Picture 1 starts 32 pixels down its sheet.
    EXPECT_EQ(heading[0].sy, 32);
}

TEST_F(WindowKitTest, TextTitlesAreCentredOnTheirPanelAndOnTheBanner) {
    // A font that didn't load would measure 0, and the centring checks below would then mean
    // nothing.
    ASSERT_GT(SysWin_MeasureFont3Text("Options"), 0) << "font 3 of the sample game";
    const int32_t width = SysWin_MeasureFont3Text("Options");
    auto centre = [](const std::vector<Piece>& glyphs) {
        const Box box = Bounds(glyphs);
        return (box.left + box.right) / 2;
    };

    SysWindowDesc titled = Window(1.0f);
    titled.title = "Options";
    titled.DrawTitled();
    std::vector<Piece> glyphs = Glyphs(Pieces(kLayer));
    ASSERT_FALSE(glyphs.empty());
    const int32_t panelLeft = 640 - 200 - 32;
    // The panel is as wide as the text plus 32 on each side. For a text 100 wide the middle would
    // be 408 + 164 / 2 = 490.
    EXPECT_NEAR(centre(glyphs), panelLeft + (width + 64) / 2, 3);
    const Box panel = Bounds(From(Pieces(kLayer), kSysWinSkin));
    EXPECT_EQ(panel.left, panelLeft);

    DrawList_Reset(nullptr);
    SysWindowDesc banner = Window(0.0f);
    banner.y = 300;
    banner.title = "Options";
    banner.DrawBanner();
    glyphs = Glyphs(Pieces(kLayer));
    ASSERT_FALSE(glyphs.empty());
    EXPECT_NEAR(centre(glyphs), 640, 3);
    const Box text = Bounds(glyphs);
    // The banner's middle is 300 + 200 / 2 = 400. Letters fill only part of their line, hence the
    // tolerance of half a line.
    EXPECT_NEAR((text.top + text.bottom) / 2, 400, SysWin_Font3LineHeight() / 2);

    DrawList_Reset(nullptr);
    // The text title is still set, so this also has the picture drawn in its place, with its
    // corner 128 left of and 16 above the banner's middle at 640, 400.
    banner.titlePicture = 100;
    banner.DrawBanner();
    const std::vector<Piece> pictures = From(Pieces(kLayer), kSysWinTitle0);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].x, 640 - 128);
    EXPECT_EQ(pictures[0].y, 400 - 16);
}

TEST_F(WindowKitTest, DialogPicturesLoadOnceAndReleaseEverySheet) {
    // SetUp has already loaded the sheets, so they are dropped to start from the unloaded state.
    SysWinSkin_Release();
    EXPECT_FALSE(SceneDlgPictures_Loaded());
    EXPECT_EQ(SceneDlgPictures_Load(), kSysWinTextureCount);
    // Kept to compare after the second load: equal handles show that the sheets weren't read
    // again.
    const DxTexHandle skin = SysWinSkin_Get(kSysWinSkin);
    const DxTexHandle title = SysWinSkin_Get(kSysWinTitle1);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(SysSheetTexture(), SysWinSkin_Get(kSysWinSkin2));
    EXPECT_EQ(SceneDlgPictures_Load(), kSysWinTextureCount);
    EXPECT_EQ(SysWinSkin_Get(kSysWinSkin), skin) << "a second load keeps the sheets";
    EXPECT_EQ(SysWinSkin_Get(kSysWinTitle1), title);
    EXPECT_TRUE(SceneDlgPictures_Loaded());

    SceneDlgPictures_Release();
    EXPECT_FALSE(SceneDlgPictures_Loaded());
    // Also covers the sheets that load on first use: asking for one after the release must not
    // bring it back.
    for (int32_t sheet = 0; sheet < kSysWinTextureCount; ++sheet) EXPECT_EQ(SysWinSkin_Get(sheet), nullptr) << sheet;
    EXPECT_EQ(SysSheetTexture(), nullptr);
    EXPECT_EQ(SceneDlgPictures_Load(), kSysWinTextureCount) << "loads again after a release";
    EXPECT_EQ(SysWinSkin_Reload(), kSysWinTextureCount);
}

// The sheets few screens draw are read when first asked for, once, and not
// at all after the kit is released.
TEST_F(WindowKitTest, RarelyDrawnSheetsAreReadOnFirstUse) {
    // Counted before anything asks for the pause sheet. A call to Glyphs above this line would
    // already have read it and spoil the count.
    const int32_t live = GpuTexture_LiveCount();
    const DxTexHandle pause = SysWinSkin_Get(kSysWinPause);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(GpuTexture_LiveCount(), live + 1) << "read on first use";
    EXPECT_EQ(SysWinSkin_Get(kSysWinPause), pause);
    SysWinSkin_Get(kSysWinSkin);
    EXPECT_EQ(GpuTexture_LiveCount(), live + 1) << "sheets loaded at once are not read again";

    SysWinSkin_Release();
    // This sheet must not be one asked for earlier in the test, so that the null comes from the
    // refusal to read and not from a handle that was dropped.
    EXPECT_EQ(SysWinSkin_Get(kSysWinTitle2), nullptr) << "a released kit reads nothing";
}

// Each rectangle of the sheet table is painted (opaque in its middle) in the
// staged sample picture of its sheet.
TEST(SampleWindowSheets, EveryTableRectangleIsPainted) {
    struct Check {
        const char* sheet;
        SysSheetRect rect;
    };
    std::vector<Check> checks = {
        {"sys_win00", kSysSkinTop},
        {"sys_win00", kSysSkinMiddle},
        {"sys_win00", kSysSkinBottom},
        {"sys_win00", kSysSkinEdge},
        {"sys_win00", kSysSkinOrnament},
        {"sys_win00", kSysSkinFrame},
        {"sys_win00", kSysSkinCaption},
        {"sys_win00", kSysSkinBar},
        {"sys_win00", kSysSkinButtons[0]},
        {"sys_win00", kSysSkinButtons[1]},
        {"sys_win00", kSysSheetRule},
        {"sys_win01", kSysWin01BandLeft},
        {"sys_win01", kSysWin01BandMiddle},
        {"sys_win01", kSysWin01BandRight},
        {"sys_win01", kSysWin01Frame},
        {"sys_win01", kSysWin01DotOn},
        {"sys_win01", kSysWin01DotOff},
        {"sys_pausewin00", kSysPausePlates[0]},
        {"sys_pausewin00", kSysPausePlates[1]},
        {"tutorial00", kSysTutorialPlateLeft},
        {"tutorial00", kSysTutorialPlateMiddle},
        {"tutorial00", kSysTutorialPlateRight},
        {"tutorial00", kSysTutorialChecked},
        {"tutorial00", kSysTutorialUnchecked},
    };
    for (int32_t mode = 0; mode < kSysSheetModeCount; ++mode)
        checks.push_back({"sys_win01", SysSheet_ModeSprite(mode)});
    // The title sheets share one layout, so the same picture numbers are checked in each, up to
    // the last one.
    for (const char* titles : {"sys_win_title00", "sys_win_title01", "sys_win_title02", "sys_win_title0s_steam"})
        for (int32_t picture : {0, 1, 2, 4, 5, 6, 13, 17, 100, kSysTitleCount - 1})
            checks.push_back({titles, SysSheet_TitlePicture(picture)});
    for (const char* buttons : {"system_button00_steam_type1", "system_button00_steam_type2"})
        for (const SysSheetRect& piece : kSysButtonGuideBar) checks.push_back({buttons, piece});

    const std::filesystem::path folder = std::filesystem::path(TALVORIN_GFX_TEST_DATA) / "grpdat" / "System";
    for (const Check& check : checks) {
        std::ifstream in(folder / (std::string(check.sheet) + ".png"), std::ios::binary);
        // A file that can't be opened gives no bytes, and the decode below then fails with the
        // sheet's name.
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ImagePixels image;
        ASSERT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &image)) << check.sheet;
        const SysSheetRect& r = check.rect;
        // Both bounds must be fatal, because the pixel read below isn't checked against the
        // picture's size.
        ASSERT_LE(r.x + r.w, image.width) << check.sheet;
        ASSERT_LE(r.y + r.h, image.height) << check.sheet;
        // Row times picture width plus column. A rectangle at 0, 32 of 256 by 32 is sampled at row
        // 48, column 128.
        const uint32_t middle = image.argb[size_t(r.y + r.h / 2) * size_t(image.width) + size_t(r.x + r.w / 2)];
        // The top byte is the alpha, so any colour will do as long as it is opaque.
        EXPECT_EQ(middle >> 24, 0xFFu) << check.sheet << " " << r.x << "," << r.y;
    }
}

TEST(PaletteRampTable, EveryPaletteIsTheSameOpaqueGreyRamp) {
    // Both ends and the middle are sampled, where entry 128 is 0x80 in each channel. Comparing
    // with palette 0 then covers the other entries for being the same everywhere.
    for (const PaletteRamp& ramp : PaletteRampTable) {
        EXPECT_EQ(ramp[0], 0xFF000000u);
        EXPECT_EQ(ramp[128], 0xFF808080u);
        EXPECT_EQ(ramp[255], 0xFFFFFFFFu);
        EXPECT_EQ(ramp, PaletteRampTable[0]);
    }
}

}  // namespace

// Window texts are tagged system texts: a button tag is a mark of the first
// button sheet that sits in the line, and counts its width.
TEST_F(WindowKitTest, WindowTextsShowButtonTagsAsMarks) {
    const int32_t plain = SysWin_MeasureFont3Text("OK");
    ASSERT_GT(plain, 0);
    // The first %OK% is the tag and the OK after it is ordinary text, so the width is the mark's
    // 32 plus that of the plain word.
    EXPECT_EQ(SysWin_MeasureFont3Text("%OK%OK"), 32 + plain) << "the cross mark is 32 wide";
    // Drawing must return the width that measuring gave, or text laid out by measurement would not
    // fit what is drawn.
    EXPECT_EQ(SysWin_DrawFont3Text(100, 600, "%OK%OK", 0xFFFFFFFFu, kLayer), 32 + plain);
    const std::vector<Piece> pieces = Pieces(kLayer);
    const std::vector<Piece> marks = From(pieces, kSysWinButtons1);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].x, 100);
    EXPECT_EQ(marks[0].sx, 32) << "the cross mark's cell";
    const Box text = Bounds(Glyphs(pieces));
    // The mark takes 100 to 132, and the text has to start after it.
    EXPECT_GE(text.left, 100 + 32);
    // Together with the next check this asks only that mark and text overlap in height, not that
    // their edges line up.
    EXPECT_LT(marks[0].y, text.bottom);
    EXPECT_GT(marks[0].y + marks[0].h, text.top) << "the mark shares the text's line";
    DrawList_Reset(nullptr);
}
