// The player-match search's room views on the recording device: the room
// info window's pages of changed rules, its label pen, its slide in and out,
// its icons for values from another machine and the literal room name; the
// room row panel's cursor, grey rows, owner and member count; and a found
// room's row filled from its setting.
#include "../online_screens_fixture.h"

#include <algorithm>

#include "online/res/room_list_setting.h"
#include "online/res/sprite_drawers.h"
#include "online/screens/search/room_info_window.h"
#include "online/screens/search/room_row_panel.h"
#include "online/screens/search/room_search_row.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"

namespace {

constexpr uint32_t kYellow = 0xFFFFE860u;
constexpr const char* kHostileName = "%RED%<kg_return>";

class RoomViewsTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        // Player-match texts 65-68: the note, the unknown time and the page
        // counter's prefix and suffix; 26 its separator.
        std::string matchTexts;
        for (int32_t row = 0; row < 69; ++row) {
            const char* text = row == 26 ? "S" : row == 65 ? "NOTE" : row == 66 ? "NOTIME" : row == 67 ? "P" : row == 68 ? "X" : "-";
            matchTexts += std::string(text) + "\r\n";
        }
        // Each setting group's label "L<group>" and value texts "V<group>.<value>".
        std::string groups;
        for (int32_t group = 0; group < 13; ++group) {
            groups += "L" + std::to_string(group);
            for (int32_t value = 0; value < 8; ++value)
                groups += ",V" + std::to_string(group) + "." + std::to_string(value);
            groups += "\r\n";
        }
        folder.Write(kNetRoomListSettingFile, std::vector<uint8_t>(groups.begin(), groups.end()));
        ASSERT_TRUE(g_NetRoomListSettings.Load());
        folder.Write(NetCsv_Path("player_match"), std::vector<uint8_t>(matchTexts.begin(), matchTexts.end()));
        folder.WritePng("grpdat/Network/new/network_icon00.png", 256, 256);
        folder.Write("grpdat/Network/new/network00.pat", ScreensPatternFile({"network_roominfo000"}));
        folder.Write("grpdat/System/cursor_ef00.pat",
                     ScreensPatternFile({"room_cursor_na_000", "room_cursor_ac_000", "room_cursor_ac_001",
                                         "room_cursor_ac_002", "room_cursor_ac_003"}));
        g_NetMenuRes.loadSteps = {kNetStepIconSheet0, kNetStepMenuPattern, kNetStepCursorPattern, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(false, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_STREQ(g_NetMenuRes.Text(kNetPlayerMatchText, 67), "P");
    }
    void TearDown() override {
        window.Clear();
        g_NetRoomListSettings.Clear();
        OnlineScreensTest::TearDown();
    }

    // Opens the window and slides it all the way in.
    void OpenFully() {
        window.Open();
        window.RequestOpen();
        for (int32_t frame = 0; frame < 30 && window.state != kNetRoomInfoOpen; ++frame) window.Update(room);
        ASSERT_EQ(window.state, kNetRoomInfoOpen);
        ASSERT_EQ(window.SlideX(), 0);
    }
    // What one draw of the window queues: its glyphs (the labels in yellow)
    // and its pieces.
    void DrawWindow() {
        Forget();
        ForgetDefault();
        window.Draw(room);
        glyphs = Queued();
        pieces = QueuedPieces();
    }
    std::string Text(uint32_t colour) const {
        std::string text;
        for (const QueuedGlyph& glyph : glyphs)
            if (glyph.colour == colour) text += glyph.c;
        return text;
    }
    // The system text's glyphs (the page counter), which go into the default
    // list, and where the first one stands.
    std::string SystemText(int32_t* firstX = nullptr) const {
        std::string text;
        for (const QueuedPiece& piece : pieces)
            if (piece.texture == DxTex_GetTexture(BMFontSlots[0]->pages[0])) {
                if (text.empty() && firstX) *firstX = piece.x;
                text += char(0x20 + piece.sx / kGlyphCell);
            }
        return text;
    }
    bool Shows(const std::string& text) const {
        std::string all;
        for (const QueuedGlyph& glyph : glyphs) all += glyph.c;
        return all.find(text) != std::string::npos;
    }
    // The x of each label ("L<group>").
    std::vector<int32_t> LabelXs() const {
        std::vector<int32_t> xs;
        for (const QueuedGlyph& glyph : glyphs)
            if (glyph.colour == kYellow && glyph.c == 'L') xs.push_back(glyph.x);
        return xs;
    }
    int32_t IconPieces(int32_t layer) const {
        return int32_t(std::count_if(pieces.begin(), pieces.end(), [&](const QueuedPiece& p) {
            return p.layer == layer && p.texture == DxTex_GetTexture(g_NetMenuRes.texIconSheet[0]);
        }));
    }
    // Moves the rule values of lines 0 to n - 1 (line 11 shows value 13;
    // value 11 is never shown) one past their defaults.
    void ChangeRules(int32_t n) {
        static constexpr int32_t kShown[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 12};
        for (int32_t i = 0; i < n; ++i)
            room.conditions[size_t(kShown[i])] = kNetRoomConditionDefaults[size_t(kShown[i])] + 1;
    }

    NetRoomInfoWindow window;
    NetRoomInfoRecord room;
    std::vector<QueuedGlyph> glyphs;
    std::vector<QueuedPiece> pieces;
};

TEST_F(RoomViewsTest, TheRulesThatDifferShowSixToAPageWithTheNoteWhileSomeAreAtTheirDefault) {
    const struct {
        int32_t changed;
        int32_t pages;
        int32_t page;  // shown
        std::vector<std::string> labels;
        bool note;
        const char* pageText;
    } cases[] = {
        {0, 1, 0, {}, true, "P1S1X"},
        {7, 2, 1, {"L12"}, true, "P2S2X"},
        {13, 3, 2, {"L6"}, false, "P3S3X"},
    };
    MenuPads pads;
    for (const auto& c : cases) {
        room = NetRoomInfoRecord();
        ChangeRules(c.changed);
        OpenFully();
        EXPECT_EQ(NetRoomInfoWindow::PageCount(room), c.pages) << c.changed;
        EXPECT_EQ(NetRoomInfo_ListedLines(room), c.changed + 1) << "line 13 always counts";
        // Right turns the pages, one press at a time.
        for (int32_t turn = 0; turn < c.page; ++turn) {
            pads.Set({}, 6);
            window.Update(room);
            pads.Set({});
            window.Update(room);
        }
        ASSERT_EQ(window.Page(), c.page) << c.changed;
        DrawWindow();
        std::vector<std::string> labels;
        std::string yellow = Text(kYellow);
        for (size_t at = 0; (at = yellow.find('L', at)) != std::string::npos;) {
            const size_t next = yellow.find('L', at + 1);
            labels.push_back(yellow.substr(at, next - at));
            at = next == std::string::npos ? yellow.size() : next;
        }
        EXPECT_EQ(labels, c.labels) << c.changed;
        EXPECT_EQ(Shows("NOTE"), c.note) << c.changed;
        int32_t pageX = 0;
        EXPECT_EQ(SystemText(&pageX), c.pageText) << c.changed;
        EXPECT_EQ(pageX + kAdvance * 5, 1256) << "the page counter ends just inside the window's right";
        window.Clear();
    }
}

// The rounds line says what the room screens' rule list says for the same
// rule: values 1-4 are entries 5-2 of the rounds texts, anything else (the
// creation menu's default among them) entry 1.
TEST_F(RoomViewsTest, TheRoundsLineShowsTheRoundsAsTheRoomScreensDo) {
    constexpr int32_t kRoundsLine = 1;
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {{1, "V2.4"}, {2, "V2.3"}, {4, "V2.1"}, {7, "V2.0"}, {-3, "V2.0"}};
    for (const auto& c : cases) EXPECT_STREQ(NetRoomInfo_LineValueText(kRoundsLine, c.value), c.text) << c.value;
    EXPECT_STREQ(NetRoomInfo_LineLabel(kRoundsLine), "L2");
}

// Left and right turn the pages with the cursor cue; a press past the last
// page wraps to the first, and a room of one page plays nothing.
TEST_F(RoomViewsTest, LeftAndRightTurnThePagesWithTheCursorCue) {
    MenuPads pads;
    MenuCueRecorder cues;
    const auto press = [&](int32_t direction) {
        pads.Set({}, direction);
        window.Update(room);
        pads.Set({});
        window.Update(room);
    };
    OpenFully();
    cues.Take();
    press(6);
    EXPECT_EQ(window.Page(), 0) << "one page";
    EXPECT_TRUE(cues.Take().empty());
    window.Clear();
    ChangeRules(7);
    OpenFully();
    cues.Take();
    const struct {
        int32_t direction, page;
    } presses[] = {{6, 1}, {6, 0}, {4, 1}, {4, 0}};
    for (const auto& p : presses) {
        press(p.direction);
        EXPECT_EQ(window.Page(), p.page) << p.direction;
        EXPECT_EQ(cues.Take(), std::vector<int32_t>{150}) << p.direction;
    }
}

TEST_F(RoomViewsTest, EachLabelAfterTheSecondStandsTwoPixelsRightOfTheOneBefore) {
    ChangeRules(6);
    OpenFully();
    DrawWindow();
    EXPECT_EQ(LabelXs(), (std::vector<int32_t>{928, 928, 930, 932, 934, 936}));
    // Values follow 30 pixels in from their label's pen, 24 below it.
    const auto value = std::find_if(glyphs.begin(), glyphs.end(), [](const QueuedGlyph& g) { return g.c == 'V'; });
    ASSERT_NE(value, glyphs.end());
    EXPECT_EQ(value->x, 958);
}

TEST_F(RoomViewsTest, ClosingReturnsToTheClosedStateAndAFinalCloseFinishes) {
    OpenFully();
    window.RequestClose();
    for (int32_t frame = 0; frame < 30 && window.state != kNetRoomInfoClosed; ++frame) window.Update(room);
    EXPECT_EQ(window.state, kNetRoomInfoClosed);
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(window.SlideX(), kNetRoomInfoSlideFrom) << "back out at the right edge";
    // It opens again, then a final close ends it.
    window.RequestOpen();
    for (int32_t frame = 0; frame < 30 && window.state != kNetRoomInfoOpen; ++frame) window.Update(room);
    ASSERT_EQ(window.state, kNetRoomInfoOpen);
    window.RequestFinalClose();
    for (int32_t frame = 0; frame < 30 && window.state != kNetRoomInfoFinished; ++frame) window.Update(room);
    EXPECT_EQ(window.state, kNetRoomInfoFinished);
    EXPECT_TRUE(window.finished);
    DrawWindow();
    EXPECT_TRUE(pieces.empty()) << "a finished window draws nothing";
}

TEST_F(RoomViewsTest, TheFrameFollowsTheSlideAndTheContentsWaitForTheOpenRequest) {
    window.Open();
    window.Update(room);
    EXPECT_EQ(window.state, kNetRoomInfoClosed) << "no open request yet";
    window.RequestOpen();
    window.Update(room);
    ASSERT_EQ(window.state, kNetRoomInfoOpening);
    int32_t last = kNetRoomInfoSlideFrom + 1;
    for (int32_t frame = 0; frame < 7; ++frame) {
        window.Update(room);
        EXPECT_LT(window.SlideX(), last) << frame;
        last = window.SlideX();
    }
    EXPECT_EQ(window.state, kNetRoomInfoOpen) << "seven steps in";
    DrawWindow();
    const auto frame = std::find_if(pieces.begin(), pieces.end(), [](const QueuedPiece& p) { return p.layer == 109; });
    ASSERT_NE(frame, pieces.end());
    EXPECT_EQ(frame->x, 640);
    EXPECT_EQ(frame->y, 360);
}

// Lines 2 and 3 and the marked line 11 draw the icon sheet's sprite of their
// value; the values come from another machine, and the sheet has 0-11 only.
TEST_F(RoomViewsTest, AnIconRuleOutsideTheIconSheetDrawsNoIcon) {
    const struct {
        int32_t value;  // of line 2
        int32_t icons;
    } cases[] = {{5, 2}, {11, 2}, {12, 0}, {200, 0}, {-3, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        room = NetRoomInfoRecord();
        room.conditions[2] = c.value;
        OpenFully();
        DrawWindow();
        EXPECT_EQ(IconPieces(kNetRoomInfoTextLayer), c.icons) << c.value << " (a sprite is queued twice)";
        window.Clear();
    }
}

TEST_F(RoomViewsTest, TheRoomNameOwnerAndTimeAreDrawnAsTheyCame) {
    g_WordReplacementSwitch = 1;
    NetFont_SetLiteralMode(false);
    std::snprintf(room.name, sizeof room.name, "%s", kHostileName);
    room.created = {true, 2026, 3, 4, 5, 6, 7};
    OpenFully();
    DrawWindow();
    EXPECT_TRUE(Shows(kHostileName)) << "no tag taken and no word replaced";
    EXPECT_TRUE(Shows("2026/03/0405:06:07")) << "(a space queues nothing)";
    EXPECT_FALSE(NetFont_LiteralSwitches().tagsOff) << "literal mode put back";
    const auto time = std::find_if(glyphs.begin(), glyphs.end(), [](const QueuedGlyph& g) { return g.c == '2'; });
    ASSERT_NE(time, glyphs.end());
    EXPECT_EQ(time->colour, kNetRoomInfoTimeColour);
    EXPECT_EQ(time->x, 980);
    room.created = {};
    DrawWindow();
    EXPECT_TRUE(Shows("NOTIME"));
}

// --- the row panel ---

NetRoomRowValues SampleRow() {
    NetRoomRowValues row;
    row.name = kHostileName;
    row.members = 1;
    row.capacity = 9;
    row.owner.present = true;
    row.owner.platformKind = 0;
    row.owner.platformType = 0;
    row.owner.idRef.present = true;
    row.owner.idRef.accountId = 42;
    return row;
}

TEST_F(RoomViewsTest, ARowShowsOneCursorGreyWhenDisabledButChosenAndItsTextsUnchanged) {
    NetRoomRowPanel panel;
    panel.LoadCursor(&g_NetMenuRes.patCursorEffect.data);
    ASSERT_TRUE(panel.CursorLoaded());
    for (const bool selected : {false, true})
        for (const bool disabled : {false, true}) {
            NetRoomRowValues row = SampleRow();
            row.disabled = disabled;
            Forget();
            ForgetDefault();
            panel.Draw(375, 242, 0, 100, row, selected);
            const std::vector<QueuedPiece> cursor = TakeLayer(kNetRoomRowCursorLayer);
            ASSERT_EQ(cursor.size(), 1u) << "only one of the two cursors shows";
            // The chosen row's cursor stays white on a greyed (full) room.
            EXPECT_EQ(cursor[0].colour, disabled && !selected ? kNetRoomRowGrey : kWhite);
            EXPECT_EQ(cursor[0].x, 375);
            EXPECT_EQ(cursor[0].y, 242);
            EXPECT_EQ(panel.Cursor().GetAnime("CursorOn")->visible, selected ? 1 : 0);
            EXPECT_EQ(panel.Cursor().GetAnime("CursorOff")->visible, selected ? 0 : 1);
            glyphs = Queued();
            EXPECT_TRUE(Shows(kHostileName)) << "the name as typed";
            EXPECT_TRUE(Shows("1/9"));
            for (const QueuedGlyph& glyph : glyphs) EXPECT_EQ(glyph.colour, kWhite) << glyph.c;
        }
}

TEST_F(RoomViewsTest, TheMemberCountStandsBesideThePeopleIcon) {
    NetRoomRowPanel panel;
    const int32_t base = 20, top = 200;
    panel.DrawMembers(base, top, SampleRow());
    glyphs = Queued();
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs.front().c, '1');
    EXPECT_EQ(glyphs.front().x, base + 813);
    const std::vector<QueuedPiece> icon = TakeLayer(kNetRoomRowLayer);
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0].Where(), (QueuedPiece::Place{base + 780, top + 110, 32, 32, 160, 96, 32, 32}));
    // Without the icon sheet the icon is skipped; the count stays.
    g_NetMenuRes.Release(kNetReleaseAll);
    ForgetDefault();
    Forget();
    panel.DrawMembers(base, top, SampleRow());
    EXPECT_TRUE(TakeLayer(kNetRoomRowLayer).empty());
    EXPECT_EQ(QueuedText(), "1/9");
}

TEST_F(RoomViewsTest, AnOwnerThatIsNotValidLeavesOutTheMarkAndTheId) {
    NetMenu_SetPersonaLookup([](uint64_t) { return std::string("OWNER"); });
    NetRoomRowPanel panel;
    for (const bool present : {true, false}) {
        NetRoomRowValues row = SampleRow();
        row.owner.present = present;
        Forget();
        panel.Draw(375, 142, 0, 0, row, false);
        glyphs = Queued();
        EXPECT_EQ(Shows("OWNER"), present);
        EXPECT_TRUE(Shows(kHostileName)) << "the rest of the row is drawn";
    }
    NetMenu_SetPersonaLookup(nullptr);
}

// A row that has something beside the owner's id (the found rooms' member
// faces) cuts a longer id short, dots and all, so that it ends in time; a
// shorter one and a row without the limit show it whole.
TEST_F(RoomViewsTest, AnOwnersIdTooLongForItsRoomIsCutShortWithDots) {
    constexpr int32_t kIdX = 516;
    const struct {
        const char* name;
        int32_t idEnd;
        const char* shown;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", kIdX + 90, "ABCDEF..."},
        {"ABCDEFGHIJKLMNOPQRST", INT32_MAX, "ABCDEFGHIJKLMNOPQRST"},
        {"OWNER", kIdX + 90, "OWNER"},
        {"ABCDEFGHIJ", kIdX + 35, "..."},
        {"ABCDEFGHIJ", kIdX + 20, ""},
    };
    NetRoomRowPanel panel;
    for (const auto& c : cases) {
        static const char* name = nullptr;
        name = c.name;
        NetMenu_SetPersonaLookup([](uint64_t) { return std::string(name); });
        NetRoomRowValues row = SampleRow();
        row.ownerIdEnd = c.idEnd;
        Forget();
        panel.DrawOwner(0, 0, row);
        std::string shown;
        int32_t end = 0;
        for (const QueuedGlyph& glyph : Queued()) {
            shown += glyph.c;
            end = std::max(end, glyph.x + glyph.width);
        }
        EXPECT_EQ(shown, c.shown) << c.name << " within " << c.idEnd;
        if (c.idEnd != INT32_MAX) EXPECT_LE(end, c.idEnd) << c.name;
    }
    NetMenu_SetPersonaLookup(nullptr);
}

// --- a found room's row ---

TEST_F(RoomViewsTest, AFoundRoomsRowComesFromItsSetting) {
    NetRoomSetting setting;
    std::snprintf(setting.name, sizeof setting.name, "%s", "Dusk Court");
    setting.owner = NpAccountIdRecord_FromId(77, 0);
    // A room of two: no seat beside the fighters; its rank range (the
    // memberLimit word) reaches 9.
    setting.rule0 = 0;
    setting.memberLimit = 9;
    setting.slotIds = {3, -1, 1, -1, -1, -1, -1, -1, -1};
    setting.slots[0].kind = 4;
    setting.rule3 = 200;  // rank from: no icon of the sheet
    setting.roomId = 0;
    NetRoomSearchRow row;
    NetRoomSearchRow_FromSetting(row, 5, setting);
    EXPECT_EQ(row.resultIndex, 5);
    EXPECT_STREQ(row.name, "Dusk Court");
    EXPECT_TRUE(row.owner.present);
    EXPECT_EQ(row.owner.idRef.accountId, 77u);
    EXPECT_EQ(row.members, 2);
    EXPECT_EQ(row.capacity, 2);
    EXPECT_EQ(row.ownerChara, 3);
    EXPECT_EQ(row.ownerColours.kind, 4);
    EXPECT_EQ(row.memberCharas[2], 1);
    EXPECT_FALSE(row.Choosable()) << "two of two: full";
    EXPECT_FALSE(row.created.valid) << "no time stamp";
    NetRoomInfoRecord record;
    NetRoomSearchRow_FillInfo(row, record);
    EXPECT_TRUE(record.Complete());
    EXPECT_STREQ(record.name, "Dusk Court");
    EXPECT_EQ(record.conditions[2], 200);
    EXPECT_EQ(record.conditions[3], 9) << "the rank range's top";
    const NetRoomRowValues values = NetRoomSearchRow_Values(row);
    EXPECT_TRUE(values.disabled);
    EXPECT_EQ(values.members, 2);
    // A default setting lists nothing but the note.
    NetRoomSetting plain;
    plain.slotIds[0] = 0;
    NetRoomSearchRow_FromSetting(row, 0, plain);
    NetRoomSearchRow_FillInfo(row, record);
    EXPECT_EQ(NetRoomInfo_ListedLines(record), 1);
    EXPECT_TRUE(row.Choosable());
}

TEST_F(RoomViewsTest, ATimeStampShowsInLocalTime) {
    EXPECT_FALSE(NetRoomStamp_FromSeconds(0).valid);
    const NetRoomStamp stamp = NetRoomStamp_FromSeconds(1767225600);  // 2026-01-01 00:00:00 UTC
    ASSERT_TRUE(stamp.valid);
    EXPECT_TRUE(stamp.year == 2025 || stamp.year == 2026);
    EXPECT_FALSE(NetRoomStamp_FromSeconds(UINT64_MAX).valid);
}

}  // namespace
