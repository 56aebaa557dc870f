// The player-match room list: the rooms a room search found, as the rows the
// list window shows, a cursor the player moves, and the player's choice of
// a room, a new search or going back. The rooms themselves are collected,
// filtered and measured by the room list of online/rooms/room_list.h; this
// list waits until it has rooms, builds up to 32 rows from their settings
// and reads the window's input as events through the search-result switch
// (online/dialogs/search_result_relay.h): kind 0 moves the cursor to the
// value, 1 decides, 3 cancels, 4 asks for a new search. The list window
// (online/screens/player_match/search_result_list.h) reads the rows from the
// room row table, which this list writes each frame it shows rows, and hears
// through the same switch that its decided room was taken (kind 2).
//
// A found room's setting comes from another machine: the room list never
// offers a room whose blocks do not read (broken hexadecimal, wrong part
// lengths, short data), and a row built from one carries the reset setting.
//
// States: 0 idle, 1 fetching (message 83 while no room is showable yet), 2
// showing the rows, 3 message 78 (nothing found; the re-search button
// searches again), 4 message 79 (nothing became showable while fetching,
// or nothing found in a tournament), 5 finished with a result: 1 a room
// chosen, 2 back, 3 search again.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/rooms/room_setting.h"
#include "online/dialogs/search_result_relay.h"
#include "online/rooms/room_list.h"

struct GameSessionRecord;

enum NetPmRoomListState : int32_t {
    kPmListIdle = 0,
    kPmListFetching = 1,
    kPmListRows = 2,
    kPmListNoRoom = 3,
    kPmListNothingShown = 4,
    kPmListFinished = 5,
};
enum NetPmRoomListResult : int32_t {
    kPmListNoResult = 0,
    kPmListChosen = 1,
    kPmListBack = 2,
    kPmListSearchAgain = 3,
};
enum NetPmRoomListEvent : int32_t {
    kPmEventCursor = 0,
    kPmEventDecide = 1,
    kPmEventChoose = 2,
    kPmEventCancel = 3,
    kPmEventRefresh = 4,
};

// Common dialog rows of the list.
constexpr int32_t kPmRowSearching = 83;
constexpr int32_t kPmRowNoRoom = 78;
constexpr int32_t kPmRowNothingShown = 79;
// The re-search button of the nothing-found message, and its cue.
constexpr int32_t kPmReSearchButton = 8;
constexpr int32_t kPmReSearchCue = 156;
// The entry state of a room whose join failed.
constexpr int32_t kPmEntryJoinFailed = 9;

// One shown room.
struct NetPmRoomRow {
    int32_t resultIndex = -1;
    int32_t entryState = 0;
    bool full = false;
    // The setting read from the room's blocks; reset when they do not read.
    NetRoomSetting setting;
    bool settingRead = false;
    bool ownerIsLocal = false;
    int32_t memberCount = 0;
    int32_t memberLimit = 0;
    // The room's creation time in local time: year, month, day, hour,
    // minute, second; valid when the room carries a time stamp.
    bool dateValid = false;
    std::array<int16_t, 6> date{};
    // The line to the owner in milliseconds, -1 when not measured.
    int32_t pingMs = -1;
};

// A found room as a row (a missing room gives the empty row of index -1).
NetPmRoomRow NetPmRoomRow_Build(int32_t resultIndex, const GameSessionRecord* room, uint64_t localUser);
// The setting a found room carries: reset, then read from its blocks; false
// when they do not read (the setting stays reset).
bool NetPmRoomList_DecodeSetting(const GameSessionRecord* room, NetRoomSetting* setting);

class CNetworkPlayerMatchRoomList {
public:
    explicit CNetworkPlayerMatchRoomList(NetLineMeasure& measure = NetLineMeasure_Link());

    void Reset();
    // Starts collecting the rooms the last search found. tournament: a list
    // that already found nothing shows message 79 instead of 78.
    void Open(bool tournament);
    // Starts collecting again (a new search ran) with the cursor decided.
    void Reopen();
    void Update();

    int32_t State() const { return state_; }
    int32_t Result() const { return result_; }
    int32_t Cursor() const { return cursor_; }
    int32_t Count() const { return count_; }
    // The search result index of listed entry i (-1 outside the list).
    int32_t ResultIndexOf(int32_t entry) const;
    const std::vector<NetPmRoomRow>& Rows() const { return rows_; }
    // A listed entry's state: 0, or 9 once its room's join failed.
    int32_t EntryState(int32_t entry) const {
        return entry >= 0 && entry < kRoomListEntries ? entries_[size_t(entry)].state : 0;
    }
    // Marks the chosen entry's room as one whose join failed.
    void MarkFailed(int32_t entry);
    // The setting of the entry under the cursor or the chosen one, decoded
    // into the current room setting.
    void DecodeEntry(int32_t entry);
    // Ends the list at once with result 2 (the player left the list).
    void CloseBack();

    // The list window's input (its outbox reaches this list's inbox).
    CPlayerMatchSearchResultSwitch& Switch() { return switch_; }
    CNetworkRoomList& Rooms() { return rooms_; }
    // Plays a cue of "normal_se".
    std::function<void(int32_t)> cue;

private:
    void Collect();
    void ShowRows();
    void BuildRows();
    void PublishRows();
    void ProcessEvents();
    void RequestRefresh();
    void Finish(int32_t result);

    CNetworkRoomList rooms_;
    // The process-wide switch the list window pushes into.
    CPlayerMatchSearchResultSwitch& switch_ = g_PlayerMatchSearchResultSwitch;
    std::vector<NetPmRoomRow> rows_;
    struct Entry {
        int32_t resultIndex = -1;
        int32_t state = 0;
        bool full = false;
    };
    std::array<Entry, kRoomListEntries> entries_{};
    int32_t state_ = kPmListIdle;
    int32_t cursor_ = -1;
    int32_t focused_ = -1;
    int32_t result_ = kPmListNoResult;
    int32_t count_ = -1;
    bool tournament_ = false;
};
