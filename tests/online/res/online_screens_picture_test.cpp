// The online screens' pieces in real pixels over the staged sample game,
// with the record's sheets loaded as the online menus load them: a guide
// caption too wide for the screen in the middle of its marquee, the sheets'
// icons, bars, marks and pictures laid out side by side, and points numbers
// in each of their colour rows; a setting list's framed item panel, a
// two-line help text under a menu and the leaving fade half way. Each is
// kept as a screenshot (caption-marquee.png, online-sheets.png,
// points-numbers.png, item-list-panel.png, help-box.png,
// screen-fade-mid.png) and its pixels checked where the pieces stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "gfx/bm_font.h"
#include "online/res/caption.h"
#include "flow/scene_fade.h"
#include "online/res/frame_drawers.h"
#include "online/res/help_boxes.h"
#include "online/res/item_list_panel.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "scene/net_platform_icon.h"
#include "scene/net_points_number.h"
#include "scene/online_sheets.h"
#include "scene/scene_menu_cursor.h"
#include "scene/sys_window_desc.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "online/ui/net_font.h"
#include "sprite/pani_anime.h"
#include "support/staged_screens.h"
#include "systext/tagged_text.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kLayer = 40;

// OnlineSheets_SetGetter installs this, so the number and platform icon drawers find their sheets
// in the record the fixture loaded. A sheet code without a case here gets null.
DxTexHandle RecordSheet(int32_t sheet) {
    switch (sheet) {
    case kOnlineSheetPlatformIcons: return g_NetMenuRes.texIconSheet[1];
    case kOnlineSheetPointsFont: return g_NetMenuRes.texSystemFont;
    default: return nullptr;
    }
}

// Each test starts from a fresh load of the record and a fresh cursor pattern. A test queues its
// drawing through Keep, then measures the pixels with Lit, Bright or Brightest.
class OnlineScreensPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        shots = TALVORIN_SCREENSHOT_DIR;
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        // The steps must be set before LoadNow, which works from this list. The four icon sheets
        // have consecutive codes from kNetStepIconSheet0, so + 1 is the platform sheet that
        // RecordSheet hands out as texIconSheet[1].
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon, kNetStepIconSheet0, kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepListSheet,
                                  kNetStepFpsLevel, kNetStepStageSample, kNetStepRoomChips, kNetStepTable,
                                  kNetStepRoomIcon, kNetStepSystemFont, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        OnlineSheets_SetGetter(RecordSheet);
        // A failure here leaves SetUp at once and the test body is skipped, but TearDown still
        // runs.
        ASSERT_TRUE(cursorPattern.Load("./grpdat/System/cursor_ef00.pat"));
        // The menu cursor is given the address of the fixture's own member, so the pattern must
        // stay loaded for as long as it is set.
        SceneMenuCursor_SetPattern(&cursorPattern);
        SceneFade_Reset();
    }
    void TearDown() override {
        SceneFade_Reset();
        // The pointers handed out in SetUp are taken back before what they lead to goes: the
        // cursor's pattern before Free, the sheet getter before the record's Release.
        SceneMenuCursor_SetPattern(nullptr);
        cursorPattern.Free();
        OnlineSheets_SetGetter(nullptr);
        g_NetMenuRes.Release(kNetReleaseAll);
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    // Draws, saves the picture and keeps it under the name.
    void Keep(const char* name, const std::function<void()>& queue) {
        Shoot(queue);
        // Lit, Bright and Brightest read this copy, so they describe the last picture kept. A test
        // that compares two pictures has to copy the first before it calls Keep again.
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }
    // Pixels of the rectangle that are not black.
    int32_t Lit(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        // The right and bottom edges are left out, so 0, 690, 40, 718 covers 40 x 28 = 1120
        // pixels. Nothing is clipped: the rectangle must lie inside the 1280 x 720 picture. The
        // mask drops alpha, so opaque black counts as unlit.
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) n += (picture.argb[size_t(y) * 1280 + size_t(x)] & 0xFFFFFF) != 0;
        return n;
    }

    // Pixels of the rectangle bright enough to be text, an arrow or an icon
    // over a window's body.
    int32_t Bright(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                // The strongest channel decides, so coloured text counts as well as white:
                // 0xFFB50000 has a red of 181 and counts, while a grey of 180 does not.
                n += std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 180;
            }
        return n;
    }

    // The largest channel of any pixel of the rectangle.
    uint32_t Brightest(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        // An empty rectangle gives 0.
        uint32_t most = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                most = std::max({most, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF});
            }
        return most;
    }

    fs::path shots;
    ImagePixels picture;
    CPaniData cursorPattern;
};

// What a setting list draws of its panel (the list itself stages it here):
// the titled frame round the rows, the rows, the scroll bar and the caption.
struct StagedSettingRow {
    const char* label;
    // Null for a row that has a label only, such as the entries of a plain menu.
    const char* value;
    int32_t colourKind, arrowKind, iconKind;
};

// Draws in the order frame, rows, caption, and takes position, layer and opacity from the panel,
// so the panel should have finished opening first. shownExtra makes the frame taller for rows the
// caller draws itself afterwards.
void DrawStagedList(NetItemListPanel& panel, const char* title, const std::vector<StagedSettingRow>& rows,
                    int32_t cursorRow, int32_t shownExtra = 0) {
    SysWindowDesc frame;
    frame.x = panel.x + panel.offsetB;
    frame.y = panel.y + 48;
    frame.width = panel.kind == 1 ? panel.Width() + panel.offsetA + 48 : panel.Width();
    // Rows are 40 pixels apart and the last gives up 4: five rows and one extra make 6 * 40 - 4 =
    // 236.
    frame.height = (int32_t(rows.size()) + shownExtra) * 40 - 4;
    frame.title = title;
    // The panel's opacity goes into the top byte over white, so a fully open panel with 255 gives
    // 0xFFFFFFFF.
    frame.colour = uint32_t(panel.Alpha255()) << 24 | 0xFFFFFFu;
    frame.layer = panel.layer;
    frame.DrawFrame();
    panel.SetCursorRows(cursorRow);
    for (size_t r = 0; r < rows.size(); ++r) {
        NetItemPanelRow row;
        row.row = int32_t(r);
        row.label = rows[r].label;
        row.value = rows[r].value;
        row.colourKind = rows[r].colourKind;
        row.arrowKind = rows[r].arrowKind;
        row.iconKind = rows[r].iconKind;
        // At most one row carries the cursor; a cursorRow outside the list leaves every row
        // without it.
        row.drawCursor = int32_t(r) == cursorRow;
        panel.DrawRow(row);
    }
    panel.DrawCaption();
}

// Stands in for the online menus' info box until the menus bring theirs:
// the text lines from (210, 605) on layer + 2 over a framed box on + 1.
struct StagedInfoBox {
    // NetHelpBox2 is a template over its box type, so these members have to keep the names and
    // arguments it calls. Only the row matters here, and it must be 0 to 2 because it indexes
    // texts directly.
    void Open(int32_t, int32_t row, int32_t) { SetRow(row, 0); }
    // A null text is the closed state: Built reports it and DrawCaption then draws nothing.
    void Close() { text = nullptr; }
    bool Built() const { return text != nullptr; }
    void Update() {}
    void SetRow(int32_t row, int32_t) { text = texts[row]; }
    void SetCloseFlag() {}
    void DrawCaption(int32_t layer) {
        if (!text) return;
        SysWindowDesc frame;
        frame.x = 640;
        frame.y = 582;
        frame.width = 1000;
        frame.height = 72;
        frame.layer = layer + 1;
        frame.DrawFrame();
        std::string lines = text;
        int32_t y = 605;
        // Draws one line per '\n', 30 pixels apart, so a second line stands at y 635. Without a
        // further '\n' find gives npos, which min turns into the text's length; start then passes
        // the length and the loop ends. For the 24 letters of the last text, end is 24 and start
        // becomes 25.
        for (size_t start = 0; start <= lines.size();) {
            const size_t end = std::min(lines.find('\n', start), lines.size());
            NetFont_DrawTaggedText(210, y, lines.substr(start, end - start).c_str(), layer + 2);
            start = end + 1;
            y += 30;
        }
    }
    const char* texts[3] = {"Make a room of your own and wait for players to join.\nOthers find it by its name and settings.",
                            "Look for a room to join.\nChoose what the rooms must offer first.",
                            "Back to the online menu."};
    // Points into texts and is not a copy, so a test can tell which row is shown by comparing
    // addresses.
    const char* text = nullptr;
};

// The drawers that queue with a missing sheet would show untextured boxes:
// the sample game ships every sheet they name.
TEST_F(OnlineScreensPicture, TheSampleGameShipsEverySheetTheDrawersName) {
    const std::pair<const char*, DxTexHandle> sheets[] = {
        {"old icon sheet", g_NetMenuRes.texNetworkIcon},  {"icon sheet", g_NetMenuRes.texIconSheet[0]},
        {"platform sheet", g_NetMenuRes.texIconSheet[1]}, {"panel sheet", g_NetMenuRes.texIconSheet[2]},
        {"tab sheet", g_NetMenuRes.texIconSheet[3]},      {"list sheet", g_NetMenuRes.texListSheet},
        {"level sheet", g_NetMenuRes.texFpsLevel},        {"stage sheet", g_NetMenuRes.texStageSample},
        {"room chips 0", g_NetMenuRes.texRoomChip[0]},    {"room chips 1", g_NetMenuRes.texRoomChip[1]},
        {"room chips 2", g_NetMenuRes.texRoomChip[2]},    {"table", g_NetMenuRes.texTable},
        {"room icons", g_NetMenuRes.texRoomIcon},         {"points font", g_NetMenuRes.texSystemFont},
    };
    // EXPECT rather than ASSERT, so one run names every missing sheet.
    for (const auto& [what, sheet] : sheets) EXPECT_NE(sheet, nullptr) << what;
}

TEST_F(OnlineScreensPicture, AWideCaptionScrollsAlongTheFullGuideBar) {
    // Grows by whole sentences until it measures at least 1400 pixels, which is more than the 1280
    // of the screen, whatever the font's letter widths are.
    std::string wide;
    while (SysText_MeasureTagged(wide.c_str(), 100, 100, 3) < 1400) wide += "Choose a room to join, or make one of your own. ";
    NetCaption caption;
    caption.ShowText(wide.c_str());
    caption.RunToShown();
    // Set after RunToShown, so the picture shows a fixed moment of the marquee and does not depend
    // on how many frames the caption took to appear.
    caption.shownFrames = 200;
    Keep("caption-marquee.png", [&] { caption.Draw(); });
    // The bar runs the whole width; at frame 200 the text has moved 80
    // pixels left of x 40, so its first letters are off the screen's edge.
    EXPECT_GT(Lit(0, 690, 40, 718), 600) << "the bar's left end";
    EXPECT_GT(Lit(1240, 690, 1280, 718), 600) << "the bar's right end";
    EXPECT_EQ(Lit(0, 0, 1280, 680), 0) << "nothing above the bar";
}

// Everything is queued into one picture, each kind in its own band, so that the rectangles below
// count one kind at a time. The level bars, status glyphs, tabs, panels, room chips and separator
// are only in the screenshot; no rectangle covers them.
TEST_F(OnlineScreensPicture, TheSheetsShowTheirIconsBarsMarksAndPictures) {
    Keep("online-sheets.png", [] {
        for (int32_t n = 0; n < 12; ++n) NetMenu_DrawIconSprite(40 + 44 * n, 30, n, kWhite, kLayer);
        for (int32_t level = 0; level < 6; ++level) NetMenu_DrawLevelBar(600 + 24 * level, 30, level, kWhite, kLayer);
        for (int32_t status = 0; status < 6; ++status)
            NetMenu_DrawStatusGlyph(780 + 40 * status, 30, status, status % 2, kWhite, kLayer);
        // Two rows of twenty, four marks for each of ten values. Icon 23 stands at x 40 + 40 * 3 =
        // 160, y 132, and is drawn with 5 and 3.
        for (int32_t icon = 0; icon < 40; ++icon)
            NetMenu_DrawPlatformIconAt(40 + 40 * (icon % 20), 76 + 56 * (icon / 20), icon / 4, icon % 4, kWhite,
                                       kLayer);
        for (int32_t kind = 0; kind < 8; ++kind) NetMenu_DrawListBar(40 + 280 * (kind % 4), 170 + 40 * (kind / 4), kind, kWhite);
        for (int32_t icon = 0; icon < 12; ++icon) NetMenu_DrawRoomIcon(80 + 96 * icon, 300, icon, kWhite, kLayer);
        // A two by two grid: stage 3 is drawn at x 880, y 432. The rectangle checked below reaches
        // 256 pixels to either side of the outer columns and 64 below the lower row.
        for (int32_t stage = 0; stage < 4; ++stage)
            NetMenu_DrawStageSample(320 + 560 * (stage % 2), 360 + 72 * (stage / 2), stage, kWhite, kLayer);
        NetMenu_DrawTabPanel(40, 520, 0, kLayer);
        NetMenu_DrawTabPanel(180, 520, 1, kLayer);
        NetMenu_DrawPanelLeft(640, 520, false, kWhite, kLayer);
        NetMenu_DrawPanelRight(640, 520, true, kWhite, kLayer);
        for (int32_t row = 0; row < 3; ++row) NetRoomChip_DrawTile(880 + 130 * (row % 3), 520, 1, row);
        NetMenu_DrawSeparator(40, 620, 1200, kWhite, kLayer);
        for (int32_t x = 0; x < 8; ++x) NetMenu_DrawPageDot(560 + 20 * x, x == 2, kWhite);
    });
    EXPECT_GT(Lit(40, 30, 560, 62), 2000) << "the icon sprites";
    EXPECT_GT(Lit(40, 76, 840, 164), 20000) << "the platform marks, the page dots between their rows";
    EXPECT_GT(Lit(40, 170, 1160, 242), 30000) << "the list bars";
    EXPECT_GT(Lit(40, 260, 1200, 340), 30000) << "the room icons";
    EXPECT_GT(Lit(64, 360, 1136, 496), 60000) << "the stage pictures";
}

TEST_F(OnlineScreensPicture, PointsShowTheirRowsColourAndSeparators) {
    // The values come in pairs on either side of 1000, 500000, 1000000, 1500000 and 2000000, so a
    // limit that is off by one shows in the picture. The last is the largest int32_t, the widest
    // number to lay out.
    const int32_t values[] = {0, 7, 999, 1000, 320000, 499999, 500000, 999999, 1000000, 1499999, 1500000, 1999999,
                              2000000, 2147483647};
    Keep("points-numbers.png", [&] {
        int32_t row = 0;
        for (int32_t value : values) {
            // Two columns, filled row by row: the sixth value, with row 5, stands at x 640, y 220.
            // The check below repeats this sum for 14 numbers, so a new value or another spacing
            // must be changed in both places.
            NetMenu_DrawDigitNumber(80 + 560 * (row % 2), 60 + 80 * (row / 2), value, kWhite, kLayer, true, true);
            ++row;
        }
    });
    // Each row's label stands at its x: PTS in the row's colour.
    for (int32_t row = 0; row < 14; ++row)
        EXPECT_GT(Lit(80 + 560 * (row % 2), 62 + 80 * (row / 2), 116 + 560 * (row % 2), 80 + 80 * (row / 2)), 40)
            << values[row];
}

TEST_F(OnlineScreensPicture, AnItemPanelFramesItsRowsWithIconsArrowsAndAPageCount) {
    NetItemListPanel panel;
    panel.Open(1, 640, 120, 3, kLayer, 0.5f, 1, false);
    // The panel is in state 1 while it opens. The limit of 60 frames makes a panel that stays
    // there fail the assertion below instead of hanging the test.
    for (int32_t frame = 0; frame < 60 && panel.state == 1; ++frame) panel.Update();
    ASSERT_EQ(panel.state, 2);
    panel.SetCursorRows(1);
    // Gives the cursor time to reach row 1 before the picture is taken.
    for (int32_t frame = 0; frame < 30; ++frame) panel.UpdateCursor();
    // May be null when the text is not there; the row then falls back to "Page".
    const char* page = g_NetMenuRes.Text(kNetPlayerMatchText, 61);
    const std::vector<StagedSettingRow> rows = {
        {"Rounds", "3", 0, 3, 0},        {"Time limit", "99", 1, 2, 4}, {"Stage", "Random", 0, 4, 12},
        {"Voice chat", "Off", 3, 1, 0},  {"Players", "2", 0, 2, 7},     {page ? page : "Page", nullptr, 2, 3, 0},
    };
    Keep("item-list-panel.png", [&] {
        // The page row is held back because StagedSettingRow has no page index or count. The 1 at
        // the end keeps the frame tall enough for it as the sixth row.
        DrawStagedList(panel, "Room settings", {rows.begin(), rows.end() - 1}, 1, 1);
        // The offsets belong to no single panel, so they are set for the page row alone and put
        // back to 0 straight after; otherwise the rows drawn later would have their arrows moved
        // too.
        NetItemListPanel_SetArrowOffsets(120, 220);
        NetItemPanelRow pageRow;
        pageRow.row = 5;
        pageRow.label = rows.back().label;
        pageRow.colourKind = 2;
        pageRow.arrowKind = 3;
        pageRow.pageIndex = 1;
        pageRow.pageCount = 3;
        panel.DrawRow(pageRow);
        NetItemListPanel_SetArrowOffsets(0, 0);
        panel.DrawScrollBar(0, 5, 8);
    });
    // The rectangles are counted from the panel's left edge and its y of 120, plus 40 for each
    // row: row 1 adds 40, and the page row, row 5, adds 200.
    const int32_t left = panel.Left();
    EXPECT_GT(Bright(left + 60, 120 + 62, left + 300, 120 + 62 + 24), 100) << "the first label";
    EXPECT_GT(Bright(left + 715, 120 + 40 + 57, left + 747, 120 + 40 + 89), 60) << "row 1's white right arrow";
    // Both arrows of row 1 come from its arrowKind 2. The grey one is compared with the white one
    // and not with a fixed level, so the test does not depend on the sheet's exact shades.
    EXPECT_LT(Brightest(left + 443, 120 + 40 + 57, left + 475, 120 + 40 + 89),
              Brightest(left + 715, 120 + 40 + 57, left + 747, 120 + 40 + 89))
        << "and its grey left one";
    EXPECT_GT(Bright(left + 540, 120 + 40 + 57, left + 575, 120 + 40 + 89), 100) << "row 1's icon";
    EXPECT_GT(Bright(left + 345, 120 + 200 + 62, left + 435, 120 + 200 + 86), 100) << "the page count";
    // Not one bright pixel may lie in the gap, which shows that the arrow offsets moved the left
    // arrow clear of the count.
    EXPECT_EQ(Bright(left + 282, 120 + 200 + 62, left + 330, 120 + 200 + 86), 0) << "clear of the page row's left arrow";
}

TEST_F(OnlineScreensPicture, AHelpBoxExplainsTheItemUnderTheCursorBelowTheMenu) {
    NetItemListPanel panel;
    panel.Open(0, 640, 150, 3, kLayer, 0.5f, 1, false);
    for (int32_t frame = 0; frame < 60 && panel.state == 1; ++frame) panel.Update();
    for (int32_t frame = 0; frame < 30; ++frame) panel.UpdateCursor();
    NetHelpBox2<StagedInfoBox> help;
    help.Open(0, 0);
    // Passes the cursor's row on to the box, as a menu would each frame.
    help.Update(0, 0);
    const std::vector<StagedSettingRow> rows = {
        {"Create a room", nullptr, 0, 0, 0}, {"Search for rooms", nullptr, 0, 0, 0}, {"Back", nullptr, 0, 0, 0}};
    Keep("help-box.png", [&] {
        DrawStagedList(panel, "Player match", rows, 0);
        help.DrawText();
    });
    EXPECT_GT(Bright(210, 605, 900, 630), 300) << "the help text's first line";
    EXPECT_GT(Bright(210, 635, 700, 660), 300) << "its second line";
    help.Update(1, 0);
    // Compares the pointers, not the letters, which works because SetRow stores the pointer out of
    // texts.
    EXPECT_EQ(help.box.text, help.box.texts[1]) << "the text follows the cursor";
}

TEST_F(OnlineScreensPicture, TheLeavingFadeDarkensTheScreenHalfWayAtItsSixthFrame) {
    NetItemListPanel panel;
    panel.Open(0, 640, 150, 3, kLayer, 0.5f, 1, false);
    for (int32_t frame = 0; frame < 60 && panel.state == 1; ++frame) panel.Update();
    for (int32_t frame = 0; frame < 30; ++frame) panel.UpdateCursor();
    const std::vector<StagedSettingRow> rows = {
        {"Create a room", nullptr, 0, 0, 0}, {"Search for rooms", nullptr, 0, 0, 0}, {"Back", nullptr, 0, 0, 0}};
    Keep("screen-fade-before.png", [&] { DrawStagedList(panel, "Player match", rows, 0); });
    // A copy, because the next Keep overwrites picture.
    const ImagePixels before = picture;
    NetFadeStep step;
    step.SetShown();
    step.RequestFade();
    // Seven updates bring the counter to 6, so one of them does not advance it. The assertion
    // makes sure the picture is taken at that step.
    for (int32_t frame = 0; frame < 7; ++frame) step.Update();
    ASSERT_EQ(g_SceneFade.counter, 6);
    Keep("screen-fade-mid.png", [&] {
        // The same list is drawn again, so the fade is what differs between the two pictures.
        DrawStagedList(panel, "Player match", rows, 0);
        step.Draw();
    });
    // The brightest pixel of the frame's edge, before and half way.
    const auto brightest = [](const ImagePixels& p) {
        uint32_t most = 0;
        // Goes through the whole picture and looks at the green byte alone, which is enough for
        // white and grey pixels.
        for (uint32_t argb : p.argb) most = std::max(most, (argb >> 8) & 0xFF);
        return most;
    };
    const uint32_t was = brightest(before), now = brightest(picture);
    // Without a bright pixel to start from, the halving below would prove little.
    EXPECT_GT(was, 200u);
    // If the brightest green was 255, 255 * 128 / 255 = 128 is expected, and 122 to 134 passes.
    EXPECT_NEAR(double(now), double(was) * 128.0 / 255.0, 6.0) << "half the light is left";
}

}  // namespace
