// Looking up another player: their online record fetched from the lobby
// service's cloud slots in two chained requests (the saved online data, then
// their disconnect and match counts), the board record the player screens
// draw built from it, their recent matches narrowed by the filter panel's
// record, and the replay they keep downloaded and marked for the replay
// information window.
//
// The record and the replay come from another machine: a record the online
// data reader refuses shows the error board, never a half-read record; a
// replay the uploaded replay's reader refuses gives the unusable-replay row.
//
// States (the player screens read them): 0 idle; 1 the record and 2 the
// counts on their way; 3 the board; 4 the no-data board; 5 the error board;
// 8 the replay on its way (from the player's cloud slot, or the one attached
// to the board entry the look-up was opened on); 10 the replay refused
// (replayRow says why); 11 a replay of another format, waiting for the
// player's yes; 12 the replay shown; 16 the replay's slot image built for
// its playback. Game thread only; the requests use the cloud request table's
// slot 0, one at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/net_battle_log.h"
#include "net/net_online_data.h"
#include "online/dialogs/board_results.h"
#include "online/dialogs/filter_panel.h"
#include "online/dialogs/replay_fetch.h"
#include "services/service_helpers.h"

enum NetLookupState : int32_t {
    kNetLookupIdle = 0,
    kNetLookupRecord = 1,
    kNetLookupCounts = 2,
    kNetLookupBoard = 3,
    kNetLookupNoData = 4,
    kNetLookupError = 5,
    kNetLookupReplay = 8,
    kNetLookupReplayRefused = 10,
    kNetLookupReplayAsk = 11,
    kNetLookupReplayShown = 12,
    kNetLookupReplayImage = 16,
};

// Why the record could not be shown.
enum NetLookupError : int32_t {
    kNetLookupErrorNone = 0,
    kNetLookupErrorNoData = 1,  // the service holds no record (or no counts) for the player
    kNetLookupErrorFailed = 2,  // the request failed or the record is unreadable
};

// The board record's kinds.
constexpr int32_t kNetLookupBoardLoading = 2;
constexpr int32_t kNetLookupBoardNoData = 3;
constexpr int32_t kNetLookupBoardError = 4;
constexpr int32_t kNetLookupBoardReady = 5;

// The main character: among the playable characters with plays the first
// with the most points (compared unsigned), the random slot when it has
// plays and more points; -1 for none.
int32_t NetLookup_MainCharacter(const NetOnlineData& data);
// The favourite character: the first playable character with the most
// plays, the random slot when it has more; -1 when nobody was played.
int32_t NetLookup_Favourite(const NetOnlineData& data);
// The grade of a view kind 0-4 (3, 2, 1, 4, 5); 255 for any other.
int32_t NetLookup_Grade(int32_t viewKind);
// The battle log's filter of a filter panel record; the character is kept by
// its id and found in the battle character list (a character no longer
// listed matches no entry).
NetBattleLogFilter NetLookup_LogFilter(const NetFilterRecord& filter);

// The board record of fetched data. Field use: words 0 the target is the
// local player, 1 the disconnect warning, 2 a replay may be asked for; ids 0
// the grade, 1 the main character and 2 its points, 3 the favourite and 4
// its plays, 5 the rank level and 6 the rank points; the name and the
// stamp's text; the main character's colour (none: a set record of zeros);
// per character its colour, values (points, and of all its matches: plays,
// wins, streak and best streak), its counts against each opponent (plays,
// wins, this month's plays) and words (casual and room plays).
NetBoardRecord NetLookup_BuildRecord(const NetOnlineData& data, int32_t viewKind, bool isSelf, bool replayOffered);

class NetPlayerLookup {
public:
    NetPlayerLookup();

    // Asks for the target's record of the view kind's data slot (21 for
    // kind 3, 1 for the others up to 4); false, with the error board, when
    // the request cannot be sent.
    bool Start(const NpAccountIdRecord& who, int32_t kind);
    // One frame; true while a request runs. Each frame of a board state
    // hands the board record to the player screens (HandToView).
    bool Update();
    // Back to idle; a request still running gives the slot back.
    void Reset();

    // Where the viewer hands its record to the board view: the record of
    // the current state (loading, no data, error or the board) becomes the
    // board result record's, which the player screens draw.
    void HandToView() const;
    NetBoardRecord Record() const;

    // The recent matches become the fetched ones that pass the filter.
    void ApplyFilter(const NetFilterRecord& record);
    // Once the filter panel has ended: a decision becomes the filter in
    // force (ApplyFilter), a cancel keeps the one there was; the panel is
    // cleared. False while the panel has not ended.
    bool TakeFilter(NetFilterPanel& panel);
    // From the board or the no-data board: the target's replay is asked for
    // (state 8); false when it cannot be (state 10 with replayRow).
    bool StartReplay();
    // The same for the replay attached to the target's entry on a board
    // (its attached file's id as the board gave it).
    bool StartEntryReplay(int32_t board, const std::string& fileId);
    // The player's yes to a replay of another format: it is shown.
    void ConfirmOtherVersion();
    // From a shown replay: the slot image its playback reads (the header,
    // the body and the local time at the end; kReplaySlotBytes); state 16.
    // False in any other state.
    bool BuildImage();
    // Back from the image to the board the replay was asked from.
    void EndReplay();

    int32_t state = kNetLookupIdle;
    int32_t errorKind = -1;
    NpAccountIdRecord target;
    int32_t viewKind = -1;
    bool isSelf = false;
    // The fetched record: its counts from the second request, the seconds
    // of its stamp in sourceId.
    std::unique_ptr<NetOnlineData> data;
    // The fetched record's battle log after the filter in force.
    std::unique_ptr<NetBattleLog> matches;
    NetFilterRecord filter;
    bool filterApplied = false;
    NetReplayFetch replay;
    // Once refused: the common dialog row that says why.
    int32_t replayRow = 0;
    // State 16: the slot image.
    std::vector<uint8_t> image;

private:
    void ReadRecord();
    void ReadCounts();
    void ReadReplay();
    // The replay request sent (or refused at once) from a board state.
    bool BeginReplay(bool started);
    void Fail(int32_t nextState, int32_t kind);
    // The state a replay was asked from (3 or 4), which it goes back to.
    int32_t boardState_ = kNetLookupIdle;
};
