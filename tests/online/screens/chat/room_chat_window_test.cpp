// The room's chat log and the room screen's chat window on the recording
// device: the log's 64 lines and the view that follows the newest one, the
// columns of a line, the newest line's flash, the scroll bar, the pairs
// that are no message (other members send them), and the lines the lobby
// session's chat queue hands over.
#include <gtest/gtest.h>

#include <algorithm>

#include "chat_fixture.h"
#include "online/screens/chat/room_chat_window.h"
#include "online/ui/net_player_text.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"

namespace {

class RoomChatWindowTest : public ChatTest {
protected:
    // The glyphs of screen row r (0 the top one, 8 rows).
    std::vector<QueuedGlyph> RowGlyphs(int32_t r) const {
        std::vector<QueuedGlyph> row;
        for (const QueuedGlyph& glyph : Queued())
            if (glyph.y >= 109 + 20 * r && glyph.y < 129 + 20 * r) row.push_back(glyph);
        return row;
    }
    std::string RowText(int32_t r) const {
        std::string text;
        for (const QueuedGlyph& glyph : RowGlyphs(r)) text += glyph.c;
        return text;
    }
    void DrawWindow() {
        Forget();
        ForgetDefault();
        window.Draw();
    }

    NetRoomChatWindow window;
};

TEST_F(RoomChatWindowTest, TheSixtyFifthLineDropsTheOldestAndTheCountStaysAtSixtyFour) {
    for (int32_t i = 0; i < 65; ++i) window.AppendText(At(0, 0), ("n" + std::to_string(i)).c_str(), 0, 0);
    const NetChatLog& log = NetChatLog_Get();
    EXPECT_EQ(log.count, 64);
    EXPECT_STREQ(log.entries[0].name, "n1");
    EXPECT_STREQ(log.entries[63].name, "n64");
    EXPECT_EQ(log.topRow, 56) << "a reader at the bottom keeps following";
}

// The view follows a new line only while it shows the last page.
TEST_F(RoomChatWindowTest, ANewLineMovesTheViewOnlyForAReaderAtTheBottom) {
    const struct {
        int32_t topBefore, topAfter;
    } cases[] = {{2, 3}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        NetChatLog_Clear();
        for (int32_t i = 0; i < 10; ++i) window.AppendText(At(0, 0), "x", 0, 0);
        NetChatLog_Get().topRow = c.topBefore;
        window.AppendText(At(0, 0), "y", 0, 0);
        EXPECT_EQ(NetChatLog_Get().topRow, c.topAfter) << c.topBefore;
    }
}

TEST_F(RoomChatWindowTest, ALineShowsTimeSenderColonAndMessageInItsColumns) {
    window.AppendText(At(7, 5), "%RED%Kai", 0, 0);
    DrawWindow();
    EXPECT_EQ(RowText(0), "[07:05]%RED%Kai:Hi") << "the name is drawn as it is, never read for tags";
    NetFont_SetScale(kNetTextSmallScale, kNetTextSmallScale);
    const int32_t w = NetFont_MeasureSegment("[07:05]"), colon = NetFont_MeasureSegment(":");
    const int32_t w16 = NetMenu_MeasureWidestName();
    NetFont_SetScale(100, 100);
    const std::vector<QueuedGlyph> row = RowGlyphs(0);
    ASSERT_EQ(row.size(), 18u);
    EXPECT_EQ(row[0].x, 62);
    EXPECT_EQ(row[7].x, 62 + w + 10) << "the sender";
    EXPECT_EQ(row[15].x, 62 + w + w16 + 20) << "the colon";
    EXPECT_EQ(row[16].x, 62 + w + w16 + colon + 30) << "the message";
}

TEST_F(RoomChatWindowTest, ASenderWithAnAccountShowsItsIdInsteadOfTheNameText) {
    NetMenu_SetPersonaLookup([](uint64_t id) { return id == 77 ? std::string("Ren") : std::string(); });
    window.AppendText(At(1, 2), "Kai", 0, 0);
    NetChatLog_Get().entries[0].sender = From(77);
    window.AppendMessage(At(1, 3), From(77), 2, 0, 0, 1);
    DrawWindow();
    NetMenu_SetPersonaLookup(nullptr);
    EXPECT_EQ(RowText(0), "[01:02]Ren:Hi");
    EXPECT_EQ(RowText(1), "[01:03]Ren:Bye");
    EXPECT_STREQ(NetChatLog_Get().entries[1].name, "") << "a member's line keeps no name text";
}

// The newest line flashes cyan (red 255 - h) and is white again once the
// highlight has run its 34 frames; the older lines stay white.
TEST_F(RoomChatWindowTest, OnlyTheNewestLineFlashesAndItFadesToWhiteOverThirtyFourFrames) {
    window.AppendText(At(0, 0), "a", 0, 0);
    window.AppendText(At(0, 0), "b", 0, 0);
    for (int32_t frame = 0; frame <= kNetChatHighlightFrames; ++frame) {
        DrawWindow();
        const int32_t h = int32_t(window.highlightMover.pos);
        EXPECT_EQ(RowGlyphs(1).front().colour, 0xFF00FFFFu | uint32_t(255 - h) << 16) << frame;
        EXPECT_EQ(RowGlyphs(0).front().colour, kWhite) << frame;
        if (frame == 0) EXPECT_EQ(h, 255);
        window.Update();
    }
    EXPECT_EQ(int32_t(window.highlightMover.pos), 0);
    DrawWindow();
    EXPECT_EQ(RowGlyphs(1).front().colour, kWhite);
}

TEST_F(RoomChatWindowTest, TheScrollBarStandsAtFortyBesideTheEightRows) {
    for (int32_t i = 0; i < 12; ++i) window.AppendText(At(0, 0), "x", 0, 0);
    DrawWindow();
    const std::vector<QueuedPiece> bar = TakeLayer(kNetChatWindowLayer);
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_EQ(bar[2].Where().x, 38) << "the outline, 2 pixels round the track";
    EXPECT_EQ(bar[2].Where().y, 117);
    EXPECT_EQ(bar[2].Where().h, 144);
    EXPECT_EQ(bar[0].Where().h, 140 * 8 / 12) << "the thumb: 8 of 12 lines";
    EXPECT_EQ(RowText(7).substr(7), "x:Hi");
    EXPECT_TRUE(RowText(8).empty());
}

// Up and down move the view a line, inside the lines there are, with the
// cursor sound only when it moved.
TEST_F(RoomChatWindowTest, ScrollingStaysInsideTheLogAndSoundsOnlyWhenTheViewMoves) {
    MenuPads pads;
    MenuCueRecorder cues;
    for (int32_t i = 0; i < 10; ++i) window.AppendText(At(0, 0), "x", 0, 0);
    ASSERT_EQ(NetChatLog_Get().topRow, 2);
    const struct {
        int32_t direction, topAfter;
        std::vector<int32_t> heard;
    } steps[] = {{2, 2, {}}, {8, 1, {150}}, {8, 0, {150}}, {8, 0, {}}, {2, 1, {150}}, {0, 1, {}}};
    for (const auto& step : steps) {
        pads.Set({}, step.direction);
        window.ReadScrollInput();
        EXPECT_EQ(NetChatLog_Get().topRow, step.topAfter) << step.direction;
        EXPECT_EQ(cues.Take(), step.heard) << step.direction;
    }
}

// Category and message come from another member: anything but a message of
// the table shows the fallback text and asks for no sound.
TEST_F(RoomChatWindowTest, APairThatIsNoMessageShowsTheFallbackAndPlaysNothing) {
    const struct {
        int32_t category, message;
        const char* text;
        bool sound;
    } cases[] = {
        {0, 0, "Hi", true},          {0, 2, "Yo", true},      {0, 1, "Bye", false},
        {40, 0, kChatFallback, false}, {3, 0, kChatFallback, false}, {0, 3, kChatFallback, false},
        {1, 0, kChatFallback, false}, {2, 13, kChatFallback, false}, {-1, 0, kChatFallback, false},
        {0, -1, kChatFallback, false}, {int32_t(0x80000000u), 0, kChatFallback, false},
        {0, 64, kChatFallback, false},
    };
    window.Open();
    for (const auto& c : cases) {
        NetChatLog_Clear();
        window.memberSounds.Enable();
        window.AppendMessage(At(0, 0), From(0), 4, 0, c.category, c.message);
        DrawWindow();
        EXPECT_EQ(RowText(0).substr(8), c.text) << c.category << "/" << c.message;
        EXPECT_EQ(window.memberSounds.Slot(4).pending, c.sound) << c.category << "/" << c.message;
    }
    window.Reset();
}

TEST_F(RoomChatWindowTest, AMemberRowAboveEightSkipsOnlyTheSound) {
    window.Open();
    window.AppendMessage(At(0, 0), From(5), 9, 0, 0, 0);
    EXPECT_EQ(NetChatLog_Get().count, 1);
    for (int32_t place = 0; place < kNetChatSoundPlaces; ++place) EXPECT_FALSE(window.memberSounds.Slot(place).pending);
    window.AppendMessage(At(0, 0), From(5), 8, 3, 0, 2);
    EXPECT_TRUE(window.memberSounds.Slot(8).pending);
    EXPECT_EQ(window.memberSounds.Slot(8).pendingSet, 3);
    EXPECT_EQ(window.memberSounds.Slot(8).pendingSound, 2);
    window.Reset();
}

// The lobby session's chat queue hands a member's line to the log: through
// the window while it is open (its sound asked for), straight into the log
// otherwise, sent by the account the lobby names for the slot, and on to the
// room screens' log.
TEST_F(RoomChatWindowTest, TheChatQueuesLinesReachTheLogThroughTheOpenWindow) {
    struct Next : NetRoomChatLog {
        void AddMemberEntry(uint16_t slot, int32_t, int32_t, uint8_t) override { slots.push_back(slot); }
        void AddLine(const NetRoomLogLine&) override {}
        std::vector<uint16_t> slots;
    } next;
    NetChatLogAppender appender([](uint16_t slot) { return uint64_t(1000 + slot); }, &next);
    appender.AddMemberEntry(3, 0, 0, 0);
    EXPECT_EQ(NetChatLog_Get().count, 1);
    EXPECT_EQ(NetChatLog_Get().entries[0].sender.accountId, 1003u);
    EXPECT_EQ(window.highlightMover.state, kPosMoverIdle) << "no window took it";

    window.Open();
    appender.AddMemberEntry(6, 0, 2, 5);
    EXPECT_EQ(NetChatLog_Get().count, 2);
    EXPECT_EQ(NetChatLog_Get().entries[1].sender.accountId, 1006u);
    EXPECT_EQ(NetChatLog_Get().entries[1].message, 2);
    EXPECT_NE(window.highlightMover.state, kPosMoverIdle);
    EXPECT_TRUE(window.memberSounds.Slot(6).pending);
    EXPECT_EQ(window.memberSounds.Slot(6).pendingSet, 5) << "the member's chat-sound set";
    window.Reset();
    appender.AddMemberEntry(1, 0, 0, 0);
    EXPECT_FALSE(window.memberSounds.Slot(1).pending) << "a closed window takes no lines";
    EXPECT_EQ(next.slots, (std::vector<uint16_t>{3, 6, 1}));
}

// The room's system lines reach the same log: through the open window (its
// newest line flashes) or straight into the log, with their own text in
// the message column under the name text and the line's date; a member's
// own line stays the room screens' log's. A text longer than the entry is
// cut before the character that does not fit whole.
TEST_F(RoomChatWindowTest, TheRoomsSystemLinesShowTheirOwnTextUnderTheirName) {
    struct Next : NetRoomChatLog {
        void AddMemberEntry(uint16_t, int32_t, int32_t, uint8_t) override {}
        void AddLine(const NetRoomLogLine& line) override { texts.push_back(line.text); }
        std::vector<std::string> texts;
    } next;
    NetChatLogAppender appender(nullptr, &next);
    NetRoomLogLine line;
    line.name = "Room";
    line.text = "RulesChanged";
    line.hour = 9;
    line.minute = 41;
    appender.AddLine(line);
    ASSERT_EQ(NetChatLog_Get().count, 1);
    EXPECT_EQ(window.highlightMover.state, kPosMoverIdle) << "no window took it";
    window.Open();
    line.text = "KaiEntered";
    appender.AddLine(line);
    EXPECT_NE(window.highlightMover.state, kPosMoverIdle) << "the newest line flashes";
    NetRoomLogLine member = line;
    member.slot = 2;
    member.text = "a member's own";
    appender.AddLine(member);
    EXPECT_EQ(NetChatLog_Get().count, 2) << "a member's line is not a system line";
    EXPECT_EQ(next.texts, (std::vector<std::string>{"RulesChanged", "KaiEntered", "a member's own"}));
    DrawWindow();
    EXPECT_EQ(RowText(0), "[09:41]Room:RulesChanged");
    EXPECT_EQ(RowText(1), "[09:41]Room:KaiEntered");
    EXPECT_EQ(NetChatLog_Get().entries[1].category, -1) << "no message pair";

    // A notice without a name shows no colon; its text keeps the message
    // column of the named lines.
    line.name = "";
    line.text = "Changed";
    appender.AddLine(line);
    DrawWindow();
    EXPECT_EQ(RowText(2), "[09:41]Changed");
    const std::vector<QueuedGlyph> named = RowGlyphs(1), unnamed = RowGlyphs(2);
    ASSERT_EQ(unnamed.size(), 14u);
    EXPECT_EQ(unnamed[7].x, named[12].x) << "the message column";

    // 127 single bytes and a two-byte character: the character goes whole.
    line.text = std::string(127, 'a') + "\xC3\xA9" + "b";
    appender.AddLine(line);
    EXPECT_EQ(std::string(NetChatLog_Get().entries[3].text), std::string(127, 'a'));
    window.Reset();
}

}  // namespace
