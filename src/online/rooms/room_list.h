// The room list: what a room search found, turned into the rooms a player may
// pick. It measures the line to each room's owner one room at a time, drops
// rooms that do not fit (the player's own, another data version, other
// rules, or custom data that does not read), applies the line quality each
// side asks for, and keeps the order in which rooms became showable.
//
// Entry states: 0 empty, 1 new, 2 does not fit (at the start), 3 showable, 4
// dropped, 5 was showable and no longer fits, 6 waiting for its line checks,
// 7 line checks passed, 8 line checks failed, 9 chosen. 3 and 7 are the
// showable ones; 6 and 8 stay listed with the line mark.
//
// A full or closed room is marked: it gets the line value 0 without a
// measurement, and is listed only when the player's condition shows such
// rooms. List state 1 collects; 2 has rooms to show; 3 nothing became
// showable within 600 frames. Every room is measured again after a
// 300-frame pause.
//
// Game thread only.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

enum NetRoomEntryState : int32_t {
    kRoomEntryEmpty = 0,
    kRoomEntryNew = 1,
    kRoomEntryUnfit = 2,
    kRoomEntryShowable = 3,
    kRoomEntryDropped = 4,
    kRoomEntryNoLongerFits = 5,
    kRoomEntryWaiting = 6,
    kRoomEntryPassed = 7,
    kRoomEntryFailed = 8,
    kRoomEntryChosen = 9,
};

enum NetLineCheckState : int32_t {
    kLineIdle = 0,
    kLineMeasuring = 1,
    kLineWaiting = 2,
    kLineDone = 3,
    kLineNothing = 4,
};

enum NetListState : int32_t { kListIdle = 0, kListCollecting = 1, kListShowing = 2, kListNothing = 3 };

// The list kinds: one-on-one lobbies of the rank-match search, player-match
// rooms.
enum NetRoomListKind : int32_t { kRoomListRank = 0, kRoomListRooms = 1 };

// A line test's answer.
enum NetLineFit : int32_t {
    kLineNotMeasured = 0,
    kLineCompatible = 1,
    kLineIncompatible = 2,
    kLineNoRequirement = 3,
    kLineNoEntry = 4,
};

constexpr int32_t kRoomListEntries = 32;
constexpr int32_t kRoomListMeasured = 10;
constexpr int32_t kRoomListRemeasureFrames = 300;
constexpr int32_t kRoomListNothingFrames = 600;

// How the line to a room's owner is measured: one measurement at a time,
// which gives up on its own.
class NetLineMeasure {
public:
    virtual ~NetLineMeasure() = default;
    virtual void Start(uint64_t owner) = 0;
    virtual bool Running() = 0;
    // The line value (one-way microseconds); false when it could not be
    // measured.
    virtual bool Result(int32_t* value) = 0;
};
// The network link's measurement (its peer ping manager).
NetLineMeasure& NetLineMeasure_Link();

struct NetRoomListRow {
    int32_t entry = 0;
    bool dimmed = false;
    bool lineMark = false;
};

class CNetworkRoomList {
public:
    explicit CNetworkRoomList(NetLineMeasure& measure = NetLineMeasure_Link()) : measure_(measure) { Reset(); }
    virtual ~CNetworkRoomList() = default;

    void Reset();
    void Begin(int32_t listKind);
    // A frame: the line check, the refresh of every entry, the list state.
    bool Update();
    // Up to 32 rows in the order they were queued.
    std::vector<NetRoomListRow> DisplayRows() const;
    bool IsEmpty() const;
    void SetChosen(int32_t index);
    int32_t Count() const { return count_; }

    int32_t CheckLine(int32_t index, int32_t requiredLevel) const;
    // The grade (net/net_line_grade.h) of the line measured to a room's
    // owner; kNetGradeNone while it is not measured, could not be, or the
    // room was full or closed.
    int32_t LineGrade(int32_t index) const;
    int32_t Filter(int32_t index, int32_t filterKind) const;
    bool IsUnfit(int32_t index) const;

    struct Entry {
        int32_t state = kRoomEntryEmpty;
        bool queued = false;
        bool marked = false;
    };
    struct LineResult {
        int32_t result = 0;  // 0 none, 1 usable, 2 failed
        int32_t value = 0;
    };
    const Entry& EntryAt(int32_t index) const { return entries_[size_t(index)]; }
    const LineResult& LineAt(int32_t index) const { return lines_[size_t(index)]; }
    int32_t LineState() const { return lineState_; }
    int32_t ListState() const { return listState_; }
    const std::vector<int32_t>& Order() const { return order_; }

private:
    // What the list reads of a found room, decoded once at Begin: the found
    // rooms stay as they are until the next search.
    struct RoomFacts {
        bool readable = false;
        bool versionCheck = false;
        int32_t versionWord = 0;
        bool restricted = false;
        uint64_t infoOwner = 0;
        int32_t ruleA = 0;
        int32_t ruleB = 0;
        int32_t lineRequirement = 0;
    };
    RoomFacts ReadFacts(int32_t index) const;
    bool Full(int32_t index) const;
    bool Closed(int32_t index) const;
    uint64_t Owner(int32_t index) const;
    bool ShowsMarked() const;
    void Queue(int32_t index);
    void StartLineCheck();
    void CheckNext();
    void StepLineCheck();
    void LogLine(int32_t index, const LineResult& before) const;
    void StartFilteringPass();
    void PassedPass();
    void FailedPass();
    void MarkingPass();
    void QueuePass();
    void MarkedPass();

    NetLineMeasure& measure_;
    std::array<Entry, kRoomListEntries> entries_{};
    std::array<RoomFacts, kRoomListEntries> facts_{};
    std::vector<int32_t> order_;
    int32_t kind_ = kRoomListRank;
    int32_t count_ = 0;
    int32_t lineState_ = kLineIdle;
    std::array<LineResult, kRoomListMeasured> lines_{};
    bool skipFull_ = true;
    bool skipClosed_ = true;
    int32_t lineIndex_ = 0;
    int32_t lineWait_ = 0;
    int32_t listState_ = kListIdle;
    int32_t listFrames_ = 0;
};
