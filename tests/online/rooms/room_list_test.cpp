// The room list over scripted search results and a scripted line
// measurement: the own room, full rooms and their line value, line
// requirements, an empty search, rooms whose data does not read, and the
// measurement again after its pause.
#include "online/rooms/room_list.h"

#include <gtest/gtest.h>

#include "net/net_line_grade.h"
#include "net/rooms/match_record.h"
#include "online/rooms/room_words.h"
#include "online/rooms/session_data.h"
#include "found_room.h"
#include "scripted_managers.h"

namespace {

// Drives CNetworkRoomList frame by frame: the scripted managers answer its search and
// ScriptedMeasure answers its line measurements. Begin takes the search results and sorts the
// rooms at once, while each Update moves measurements and pauses on by one frame, so the tests
// count calls instead of waiting. The search condition and g_NetVersion are globals, so the
// fixture sets them before a list begins and puts them back after each test.
constexpr int32_t kListedVersion = 2;

// Answers each measurement after two frames with the value set for its
// owner (none: it fails).
class ScriptedMeasure final : public NetLineMeasure {
public:
    void Start(uint64_t owner) override {
        current = owner;
        frames = 2;
        started.push_back(owner);
    }
    // Start sets frames to 2, so the first call answers true and the second false. The check for
    // frames > 0 keeps later calls false without counting below zero.
    bool Running() override { return frames > 0 && --frames > 0; }
    bool Result(int32_t* value) override {
        // An owner missing from values makes the measurement fail and leaves *value untouched; a
        // test scripts an unreachable room by leaving it out.
        const auto found = values.find(current);
        if (found == values.end()) return false;
        *value = found->second;
        return true;
    }
    std::map<uint64_t, int32_t> values;
    // Grows with each Start from whichever list uses this measure, so a test can compare its size
    // to see whether a new measurement began.
    std::vector<uint64_t> started;
    uint64_t current = 0;
    int32_t frames = 0;
};

class RoomList : public ::testing::Test {
protected:
    void SetUp() override {
        // Room writes the same number into rule18, so its rooms pass the version check unless a
        // test changes their data.
        g_NetVersion = kListedVersion;
        NetRoomSearchCond_Current() = NetRoomSearchCond();
        managers.searchCode = 1;
    }
    void TearDown() override {
        NetRoomSearchCond_Current() = NetRoomSearchCond();
        g_NetVersion = -1;
    }
    // A room of owner with its setting published, members of limit.
    GameSessionRecord Room(uint64_t owner, int32_t members = 1, int32_t limit = 2, int32_t lineRequirement = 0) {
        NetRoomSetting setting;
        setting.rule18 = kListedVersion;
        setting.rule16 = lineRequirement;
        return FoundRoom(owner, setting, members, limit);
    }
    std::vector<int32_t> Shown() const {
        std::vector<int32_t> shown;
        // The result holds entry indexes in search order, not owners: {1} means the second room of
        // managers.rooms.
        for (const NetRoomListRow& row : list.DisplayRows())
            if (!row.dimmed) shown.push_back(row.entry);
        return shown;
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) list.Update();
    }

    ScriptedManagers managers;
    ScriptedMeasure measure;
    // Declared after measure because it is built on a reference to it; members are destroyed in
    // reverse order, so the list goes first.
    CNetworkRoomList list{measure};
};

TEST_F(RoomList, TheOwnRoomOthersVersionsAndBrokenDataAreNeverOffered) {
    GameSessionRecord otherVersion = Room(12);
    NetRoomSetting old;
    old.rule18 = kListedVersion - 1;
    old.rule17 = 1;
    std::vector<uint8_t> b1, b2;
    NetSessionData_Encode(old, &b1, &b2);
    std::copy(b1.begin(), b1.end(), otherVersion.customData1.begin());
    otherVersion.customData1Size = uint16_t(b1.size());
    GameSessionRecord broken = Room(13);
    broken.customData1Size = 5;  // a block shorter than its length says
    GameSessionRecord unread = Room(14);
    unread.customDataValid = false;  // its text was not hexadecimal
    managers.rooms = {Room(managers.ownId), Room(11), otherVersion, broken, unread};
    list.Begin(kRoomListRooms);
    // Index 1 is Room(11). Dropped rooms keep their entries, so the indexes still match
    // managers.rooms.
    EXPECT_EQ(Shown(), std::vector<int32_t>{1});
    for (int32_t i : {0, 2, 3, 4}) EXPECT_EQ(list.EntryAt(i).state, kRoomEntryDropped) << i;
    Frames(1);
    EXPECT_EQ(list.ListState(), kListShowing);
}

TEST_F(RoomList, AFullRoomIsMarkedWithoutAMeasurementAndWaitsUnderARequirement) {
    // Room 11 has two members of two and is full; room 12 has one of two.
    managers.rooms = {Room(11, 2), Room(12)};
    measure.values[12] = 3000;
    list.Begin(kRoomListRooms);
    EXPECT_EQ(list.LineAt(0).result, 1);
    EXPECT_EQ(list.LineAt(0).value, 0) << "a full room's line value is 0 without a measurement";
    EXPECT_EQ(measure.started, std::vector<uint64_t>{12});
    EXPECT_TRUE(list.EntryAt(0).marked);
    EXPECT_EQ(Shown(), std::vector<int32_t>{1}) << "a marked room is listed only when asked for";

    // With a line requirement the full room waits for ever, never queued.
    NetRoomSearchCond_Current().words[3] = 4;
    // The new list begins under the changed condition. It shares measure with the first list,
    // which gets no more updates and so cannot disturb its measurements.
    CNetworkRoomList required(measure);
    required.Begin(kRoomListRooms);
    for (int32_t i = 0; i < 40; ++i) required.Update();
    EXPECT_EQ(required.EntryAt(0).state, kRoomEntryWaiting);
    EXPECT_FALSE(required.EntryAt(0).queued);
    EXPECT_EQ(required.EntryAt(1).state, kRoomEntryPassed) << "3 ms is within distance 8";
}

TEST_F(RoomList, LineTestsGradeTheMeasuredValue) {
    managers.rooms = {Room(11), Room(12), Room(13)};
    // The value is graded after division by 20: 1000 for owner 11 and 6000 for owner 12, which
    // become grades 5 and 2. Owner 13 has no value and fails.
    measure.values = {{11, 20 * 1000}, {12, 20 * 6000}};
    list.Begin(kRoomListRooms);
    Frames(10);
    struct Case {
        int32_t index, level, fit;
    };
    // A level is not a minimum grade: entry 1 with grade 2 is refused at levels 1 and 2 but
    // accepted at 4 and 5.
    const Case cases[] = {{0, 0, kLineNoRequirement}, {0, 1, kLineCompatible},    {1, 1, kLineIncompatible},
                          {1, 2, kLineIncompatible},  {1, 4, kLineCompatible},    {1, 5, kLineCompatible},
                          {2, 1, kLineNotMeasured},   {7, 1, kLineNoEntry}};
    for (const Case& c : cases) EXPECT_EQ(list.CheckLine(c.index, c.level), c.fit) << c.index << " " << c.level;
    // The grade a row is drawn with: none for a line not measured.
    const int32_t grades[] = {5, 2, kNetGradeNone};
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(list.LineGrade(i), grades[i]) << i;
    EXPECT_EQ(list.LineGrade(7), kNetGradeNone) << "no such entry";
}

TEST_F(RoomList, NothingFoundEndsTheListAfter600Frames) {
    list.Begin(kRoomListRooms);
    EXPECT_EQ(list.LineState(), kLineNothing);
    EXPECT_TRUE(list.IsEmpty());
    // The line state is settled right after Begin, but the list state holds for 600 updates, so
    // frame 599 must still be collecting.
    Frames(599);
    EXPECT_EQ(list.ListState(), kListCollecting);
    Frames(1);
    EXPECT_EQ(list.ListState(), kListNothing);
}

TEST_F(RoomList, WithoutRequirementsARoomShowsBeforeItsMeasurementAndIsMeasuredAgain) {
    managers.rooms = {Room(11), Room(12)};
    list.Begin(kRoomListRooms);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1})) << "no filter applies";
    Frames(10);
    EXPECT_EQ(list.LineState(), kLineDone) << "both failed to measure: nothing left to measure";
    measure.values[11] = 1000;
    managers.rooms.push_back(Room(13));
    CNetworkRoomList again(measure);
    again.Begin(kRoomListRooms);
    // Stops at the first frame of the pause, so the updates counted below start from its
    // beginning. The limit of 20 keeps a list that never pauses from hanging the test.
    for (int32_t i = 0; i < 20 && again.LineState() != kLineWaiting; ++i) again.Update();
    ASSERT_EQ(again.LineState(), kLineWaiting) << "one room measured: it is measured again";
    const size_t measured = measure.started.size();
    for (int32_t i = 0; i < kRoomListRemeasureFrames; ++i) again.Update();
    EXPECT_EQ(measure.started.size(), measured) << "no measurement during the pause";
    again.Update();
    EXPECT_EQ(measure.started.size(), measured + 1) << "the pause over, the rooms are measured again from the first";
}

}  // namespace
