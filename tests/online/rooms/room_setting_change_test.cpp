// The room setting change dialog over scripted session managers and a
// scripted settings list: the rules it reads from the list, the waiting row,
// the failure rows and the retry, a cancel; then the owner's change sent to
// the room of three machines in memory, whose room waits apply it.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/room_setting_dialog.h"
#include "online/rooms/room_words.h"
#include "scripted_managers.h"
#include "seated_room.h"

namespace {

using namespace lobby_machines;

// A list whose items the test sets and which answers once opened.
struct ScriptedList final : NetRoomSettingList {
    void Open(int32_t) override {
        open = true;
        ++opens;
    }
    void Close() override { open = false; }
    // Gives 0 before Open and after Close, so the dialog gets the player's choice only while the
    // list is up. The default 1 accepts, and a test sets 2 to cancel.
    int32_t Update() override { return open ? answer : 0; }
    void Draw() const override {}
    int32_t Layout() const override { return layout; }
    bool UsesAlternative() const override { return alternative; }
    // The index is not checked: positions must stay within 0-16 here and 0-10 in the alternative
    // list.
    int32_t Item(int32_t position) const override { return items[size_t(position)]; }
    int32_t AlternativeItem(int32_t position) const override { return alternativeItems[size_t(position)]; }

    // 1 is the room menu's layout and 0 the create layout; a test uses 5 for a list that fits
    // neither.
    int32_t layout = 1;
    bool alternative = false;
    std::array<int32_t, 17> items{};
    std::array<int32_t, 11> alternativeItems{};
    int32_t answer = 1;
    bool open = false;
    int32_t opens = 0;
};

// The room menu's layout with items 0-11 at 20 + their position, and
// mapped items 6 and 8 given raw values.
ScriptedList RoomMenuList(int32_t item6, int32_t item8) {
    ScriptedList list;
    // Each item carries its own position, so an expected 25 can only have come from item 5. A rule
    // read from the wrong place shows up as a wrong number.
    for (size_t i = 0; i < list.items.size(); ++i) list.items[i] = int32_t(20 + i);
    list.items[6] = item6;
    list.items[8] = item8;
    return list;
}

TEST(RoomSettingBuild, TheRoomMenusItemsSixAndEightAreMappedOnce) {
    struct Case {
        int32_t raw, mapped;
    };
    // Item 8 (the fourteenth rule) and item 6 (the sixteenth).
    const Case fourteenth[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}};
    // The two tables differ only at raw 3, which gives 1 for the fourteenth rule and 2 for the
    // sixteenth. Mapping twice would also show: raw 0 must give 1, where a second pass would turn
    // that into 2.
    const Case sixteenth[] = {{0, 1}, {1, 2}, {2, 3}, {3, 2}};
    NetRoomSetting current;
    // 7, 8 and 11 lie below the 20 and up of the unmapped items, so finding them in the result
    // shows they came from the current room.
    current.rule0 = 7;
    current.rule2 = 8;
    current.rule5 = 11;
    std::snprintf(current.name, sizeof current.name, "%s", "Hana's room");
    for (size_t i = 0; i < 4; ++i) {
        const ScriptedList list = RoomMenuList(sixteenth[i].raw, fourteenth[i].raw);
        NetRoomSetting setting;
        NetRoomSearchCond entry;
        NetRoomSettingChange_Build(&list, current, NetRoomSearchCond(), &setting, &entry);
        EXPECT_EQ(setting.rule13, fourteenth[i].mapped) << fourteenth[i].raw;
        EXPECT_EQ(setting.rule15, sixteenth[i].mapped) << sixteenth[i].raw;
        // The rest by position; the room's own words stay.
        EXPECT_EQ(setting.rule0, 7);
        // Subtract 20 to get the item: rule1 is item 0, rule9 item 10, rule12 item 7.
        EXPECT_EQ(setting.rule1, 20);
        EXPECT_EQ(setting.rule2, 8);
        EXPECT_EQ(setting.rule3, 22);
        EXPECT_EQ(setting.memberLimit, 23);
        EXPECT_EQ(setting.rule5, 11);
        EXPECT_EQ(setting.rule8, 25);
        EXPECT_EQ(setting.rule9, 30);
        EXPECT_EQ(setting.rule10, 31);
        EXPECT_EQ(setting.rule11, 24);
        EXPECT_EQ(setting.rule12, 27);
        EXPECT_EQ(setting.rule14, 29);
        // These two stay the same through all four passes and match no item, so they are fixed and
        // not picked.
        EXPECT_EQ(setting.rule16, 0);
        EXPECT_EQ(setting.rule17, 1);
        EXPECT_STREQ(setting.name, "Hana's room");
        EXPECT_EQ(entry.memberLimit, 23);
        // The search entry must agree with the setting: its values are those of rule1 and rule3,
        // so a search sees what the room now plays.
        EXPECT_EQ(NetRoomSearchCond_RuleA(entry), 20);
        EXPECT_EQ(NetRoomSearchCond_RuleB(entry), 22);
    }
}

// The rounds the owner picks (the room layout's item 1, the create layout's
// item 6: 1-5 rounds upwards) become the room's rounds word, which counts
// down (5 rounds 1 ... 2 rounds 4, 1 round 0), as the room creation writes it.
TEST(RoomSettingBuild, TheRoundsTheOwnerPicksBecomeTheRoomsRoundsWord) {
    // The raw pick r means r + 1 rounds, and the word is 5 - r for 1 to 4: raw 2 is three rounds
    // and gives 3, raw 4 is five rounds and gives 1. Raw 0 and the out-of-range 9 both give 0.
    const struct {
        int32_t layout, item, raw, word;
    } cases[] = {
        {1, 1, 0, 0}, {1, 1, 2, 3}, {1, 1, 4, 1}, {1, 1, 9, 0}, {0, 6, 1, 4}, {0, 6, 3, 2},
    };
    NetRoomSetting current;
    // A word other than 0, so that the cases expecting 0 show the old word being replaced and not
    // kept.
    current.rule7 = 2;
    for (const auto& c : cases) {
        ScriptedList list;
        list.layout = c.layout;
        list.items[size_t(c.item)] = c.raw;
        NetRoomSetting setting;
        NetRoomSearchCond entry;
        NetRoomSettingChange_Build(&list, current, NetRoomSearchCond(), &setting, &entry);
        EXPECT_EQ(setting.rule7, c.word) << c.layout << " " << c.raw;
    }
    NetRoomSetting setting;
    NetRoomSearchCond entry;
    // A null list is allowed, and even then the room's old 2 does not survive.
    NetRoomSettingChange_Build(nullptr, current, NetRoomSearchCond(), &setting, &entry);
    EXPECT_EQ(setting.rule7, 0) << "no list: the default";
}

TEST(RoomSettingBuild, TheCreateLayoutTheAlternativeListAndNoList) {
    ScriptedList create;
    create.layout = 0;
    // Here the number less 40 is the item: the member limit 48 is item 8 and rule9's 55 is item
    // 15. Unlike the room layout, this one also fills rule0, from item 3.
    for (size_t i = 0; i < create.items.size(); ++i) create.items[i] = int32_t(40 + i);
    create.items[13] = 2;  // the fourteenth rule: 3
    create.items[11] = 0;  // the sixteenth: 1
    NetRoomSetting setting;
    NetRoomSearchCond entry;
    NetRoomSettingChange_Build(&create, NetRoomSetting(), NetRoomSearchCond(), &setting, &entry);
    EXPECT_EQ(setting.rule0, 43);
    EXPECT_EQ(setting.memberLimit, 48);
    EXPECT_EQ(setting.rule9, 55);
    EXPECT_EQ(setting.rule13, 3);
    EXPECT_EQ(setting.rule15, 1);
    EXPECT_EQ(entry.memberLimit, 48);
    EXPECT_EQ(NetRoomSearchCond_RuleA(entry), 44);

    // Raw 0 in both ordinary items would map to 1 and 1, so the 2 and 3 expected below prove that
    // the alternative items are the ones read.
    ScriptedList alternative = RoomMenuList(0, 0);
    alternative.alternative = true;
    for (size_t i = 0; i < alternative.alternativeItems.size(); ++i) alternative.alternativeItems[i] = int32_t(60 + i);
    alternative.alternativeItems[6] = 1;   // the fourteenth rule: 2
    alternative.alternativeItems[10] = 2;  // the sixteenth: 3
    // The outputs still hold the create layout's values, so Build has to overwrite them.
    // Alternative items count from 60, while rule11's 24 is still the ordinary item 4.
    NetRoomSettingChange_Build(&alternative, NetRoomSetting(), NetRoomSearchCond(), &setting, &entry);
    EXPECT_EQ(setting.rule8, 64);
    EXPECT_EQ(setting.rule9, 68);
    EXPECT_EQ(setting.rule10, 69);
    EXPECT_EQ(setting.rule11, 24) << "not in the alternative list";
    EXPECT_EQ(setting.rule12, 65);
    EXPECT_EQ(setting.rule13, 2);
    EXPECT_EQ(setting.rule14, 67);
    EXPECT_EQ(setting.rule15, 3);

    // All items are 0 in this list, so the non-zero results are defaults and not items read under
    // an unknown layout.
    ScriptedList none;
    none.layout = 5;
    NetRoomSettingChange_Build(&none, NetRoomSetting(), NetRoomSearchCond(), &setting, &entry);
    EXPECT_EQ(setting.memberLimit, 9);
    EXPECT_EQ(setting.rule10, 4);
    EXPECT_EQ(setting.rule13, 1);
    EXPECT_EQ(setting.rule14, 2);
    EXPECT_EQ(setting.rule15, 1);
    EXPECT_EQ(entry.memberLimit, 9);
}

// Runs one dialog against scripted managers and a scripted list, a frame at a time. The common
// dialog, the current room setting and the current search condition are shared by the whole
// process, so they are reset before a test, and the first two again after it, to keep one test's
// row or setting from reaching the next.
class RoomSettingDialog : public ::testing::Test {
protected:
    void SetUp() override {
        NetCommonDlg_CloseAndReset();
        g_NetRoomSetting.Reset();
        NetRoomSearchCond_Current() = NetRoomSearchCond();
        // The change starts only for an owner in a session; the failure test turns ownership off
        // to show the other outcome.
        managers.gameInSession = true;
        managers.gameOwns = true;
        // Assigns into the list the dialog was built with, so the dialog sees these items. Raw 2
        // in item 6 becomes 3 in rule15, and raw 1 in item 8 becomes 2 in rule13.
        list = RoomMenuList(2, 1);
    }
    void TearDown() override {
        NetCommonDlg_CloseAndReset();
        g_NetRoomSetting.Reset();
    }
    void Frame() {
        // The managers go first, so whatever they finish in this frame is there for the dialog's
        // update to find.
        managers.Tick();
        dialog.Update();
    }
    // Frames until the dialog shows a failure row or finishes.
    int32_t RunToAnswer(int32_t limit = 200) {
        // Counts from 1, so callers can take any positive result as an answer and -1 as running
        // out of frames.
        for (int32_t frame = 1; frame <= limit; ++frame) {
            Frame();
            if (dialog.state == kRoomSettingFailureShown || dialog.state == kRoomSettingFinished) return frame;
        }
        return -1;
    }
    // The player answers the failure row: its second button retries.
    void Answer(bool retry) {
        ASSERT_EQ(dialog.state, kRoomSettingFailureShown);
        ASSERT_NE(NetCommonDlg_Scene(), nullptr);
        // Stands in for the button press: the result is written straight into the open scene, and
        // the single frame that follows must be enough for the dialog to act on it.
        NetCommonDlg_Scene()->result = retry ? kDlgResultAccepted : kDlgResultDeclined;
        Frame();
    }

    ScriptedManagers managers;
    ScriptedList list;
    // Declared after the list, because members are built in order and the constructor takes the
    // list.
    CNetworkRoomSettingChangeDialog dialog{list};
};

TEST_F(RoomSettingDialog, TheWaitingRowShowsAtLeastThirtyFramesAndTheChangeSucceeds) {
    dialog.Open(7);
    EXPECT_TRUE(list.open);
    int32_t waiting = 0;
    // Counts frames by the row shown and not by the dialog's state, since the minimum is about
    // what the player sees, even when the update ends sooner.
    for (int32_t frame = 0; frame < 200 && dialog.state != kRoomSettingFinished; ++frame) {
        Frame();
        if (NetCommonDlg_CurrentRow() == kRoomSettingRowWaiting) ++waiting;
    }
    EXPECT_EQ(dialog.update.state, kUpdateDone);
    EXPECT_GE(waiting, kRoomSettingWaitFrames) << "the update itself took " << managers.slots.frames << " frame(s)";
    EXPECT_EQ(dialog.succeeded, 1);
    EXPECT_EQ(dialog.failed, 0);
    EXPECT_FALSE(NetCommonDlg_IsOpen());
    // An update has three parts, and a first attempt starts each once, in this order.
    EXPECT_EQ(managers.slotStarts, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(dialog.setting.memberLimit, 23);
    EXPECT_EQ(dialog.setting.rule13, 2);
    EXPECT_EQ(dialog.setting.rule15, 3);
    EXPECT_FALSE(dialog.Update()) << "finished";
}

// The failed parts choose the row; the attributes' failure wins.
TEST_F(RoomSettingDialog, AFailedUpdateShowsTheRowOfWhatFailed) {
    struct Case {
        uint32_t failMask;
        bool owner;
        int32_t row;
        int32_t bits;
    };
    // Bit n of the mask fails part n. Bit 0 is the attributes, bits 1 and 2 are the properties: 2
    // and 4 share a row, while 7 shows the attributes' row but still reports all three bits.
    const Case cases[] = {
        {1, true, kRoomSettingRowAttributesFailed, 1},
        {7, true, kRoomSettingRowAttributesFailed, 7},
        {2, true, kRoomSettingRowPropertiesFailed, 2},
        {4, true, kRoomSettingRowPropertiesFailed, 4},
        // A guest's change never starts.
        {0, false, kRoomSettingRowFailed, 0},
    };
    for (const Case& c : cases) {
        // One dialog serves all the cases, so the last row is closed here and Open has to clear
        // the earlier outcome.
        NetCommonDlg_CloseAndReset();
        managers.slotFailMask = c.failMask;
        managers.gameOwns = c.owner;
        dialog.Open(0);
        ASSERT_GT(RunToAnswer(), 0) << c.failMask;
        EXPECT_EQ(dialog.state, kRoomSettingFailureShown) << c.failMask;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), c.row) << c.failMask;
        EXPECT_EQ(dialog.FailureBits(), c.bits) << c.failMask;
        Answer(false);
        EXPECT_EQ(dialog.state, kRoomSettingFinished);
        EXPECT_EQ(dialog.failed, 1);
        EXPECT_EQ(dialog.succeeded, 0);
    }
}

TEST_F(RoomSettingDialog, ARetrySendsOnlyWhatFailedWithoutTheFullUpdate) {
    managers.slotFailMask = 2;
    dialog.Open(0);
    ASSERT_GT(RunToAnswer(), 0);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kRoomSettingRowPropertiesFailed);
    EXPECT_EQ(dialog.fullUpdate, 0);
    EXPECT_EQ(managers.slotStarts, (std::vector<int32_t>{0, 1, 2}));
    // The fault is lifted and the log emptied before the retry, so that the log then holds the
    // retry's starts alone.
    managers.slotFailMask = 0;
    managers.slotStarts.clear();
    Answer(true);
    EXPECT_EQ(dialog.state, kRoomSettingUpdating);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kRoomSettingRowWaiting);
    ASSERT_GT(RunToAnswer(), 0);
    EXPECT_EQ(dialog.succeeded, 1);
    EXPECT_EQ(managers.slotStarts, (std::vector<int32_t>{1})) << "the parts that ended well are kept";
}

TEST_F(RoomSettingDialog, CancellingTheListSendsNothing) {
    list.answer = 2;
    dialog.Open(0);
    // One frame is enough: the list answers as soon as it is open, and the dialog closes it in the
    // same update.
    Frame();
    EXPECT_EQ(dialog.state, kRoomSettingFinished);
    EXPECT_EQ(dialog.cancelled, 1);
    EXPECT_EQ(dialog.succeeded, 0);
    EXPECT_EQ(dialog.failed, 0);
    EXPECT_FALSE(list.open);
    EXPECT_TRUE(managers.slotStarts.empty());
    EXPECT_FALSE(NetCommonDlg_IsOpen());
}

// The owner's change, once its dialog succeeded, goes to the room: every
// guest's room wait applies it, the owner's too; a guest sends nothing.
TEST(RoomSettingChangeRoom, TheOwnersChangeReachesEveryGuestsRoomWait) {
    SeatedRoom seated;
    // Who sent a setting (kind 114) to whom.
    std::vector<std::pair<uint64_t, uint64_t>> sent;
    // The filter only listens: it returns true for every datagram, so nothing is lost on the way.
    seated.room.filter = [&sent](uint64_t from, uint64_t to, const NetRecvDatagram& d) {
        // The kind is a big-endian 16-bit word after 15 bytes, so a datagram needs 15 + 2 = 17
        // bytes before it may be read.
        if (d.data[0] == kNetChannelMessage && d.length >= 17) {
            ByteReader reader = d.Reader();
            reader.Skip(15);
            if (reader.BeU16() == 114) sent.emplace_back(from, to);
        }
        return true;
    };
    // The owner's dialog runs to its success while the room goes on; it
    // tells the members nothing itself.
    ScriptedManagers managers;
    managers.gameInSession = managers.gameOwns = true;
    NetCommonDlg_CloseAndReset();
    g_NetRoomSetting.Reset();
    std::snprintf(g_NetRoomSetting.name, sizeof g_NetRoomSetting.name, "%s", "Hana's room");
    ScriptedList list = RoomMenuList(2, 2);
    // Set apart from the 20-and-up pattern to give a small limit that is easy to tell from the
    // later 4.
    list.items[3] = 5;  // the member limit
    CNetworkRoomSettingChangeDialog dialog(list);
    dialog.Open(0);
    for (int32_t frame = 0; frame < 200 && dialog.state != kRoomSettingFinished; ++frame) {
        managers.Tick();
        dialog.Update();
        seated.room.Frame();
    }
    ASSERT_EQ(dialog.succeeded, 1);
    EXPECT_TRUE(sent.empty()) << "the dialog sends no setting";
    const NetRoomSetting changed = dialog.setting;
    EXPECT_FALSE(seated.Guest(0).SendRoomSetting(changed)) << "only the owner sends";
    ASSERT_TRUE(seated.Host().SendRoomSetting(changed));
    // Builds a condition for RunUntil that holds once every machine, the owner's included, has
    // applied the given serial. The serial is captured by value because the returned lambda
    // outlives this call.
    const auto allApplied = [&seated](uint32_t serial) {
        return [&seated, serial] {
            for (auto& machine : seated.room.machines)
                if (machine->Lobby().AppliedSettingSerial() != serial) return false;
            return true;
        };
    };
    ASSERT_GT(seated.room.RunUntil(allApplied(1), 120), 0);
    for (auto& machine : seated.room.machines) {
        const NetRoomSetting setting = machine->Lobby().RoomSetting();
        EXPECT_EQ(setting.memberLimit, 5) << machine->id;
        EXPECT_EQ(setting.rule13, 3) << machine->id;
        EXPECT_EQ(setting.rule15, 3) << machine->id;
        EXPECT_STREQ(setting.name, "Hana's room") << machine->id;
    }
    // Exactly one message per guest, in seat order: the owner applies its change without sending
    // to itself, and the refused guest left no trace.
    EXPECT_EQ(sent, (std::vector<std::pair<uint64_t, uint64_t>>{{kHost, kGuests[0]}, {kHost, kGuests[1]}}));

    // A second change goes out with the next serial; the room keeps its name.
    NetRoomSetting again = changed;
    again.memberLimit = 4;
    std::snprintf(again.name, sizeof again.name, "%s", "Renamed");
    ASSERT_TRUE(seated.Host().SendRoomSetting(again));
    // Waiting for serial 2 matters, since the machines still hold the first change until then and
    // the old limit of 5 would be read.
    ASSERT_GT(seated.room.RunUntil(allApplied(2), 120), 0);
    for (auto& machine : seated.room.machines) {
        EXPECT_EQ(machine->Lobby().RoomSetting().memberLimit, 4) << machine->id;
        EXPECT_STREQ(machine->Lobby().RoomSetting().name, "Hana's room") << machine->id;
    }
    // A plain TEST has no TearDown, so the shared dialog and setting are put back by hand.
    NetCommonDlg_CloseAndReset();
    g_NetRoomSetting.Reset();
}

}  // namespace
