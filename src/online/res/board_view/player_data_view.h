// A player's data opened from an online list: the player look-up fetches
// the player's online record and the board view shows it over the list,
// under a shade, with the loading text while it comes and the no-data or
// error page when it fails. The owner opens it for an account, steps it
// once a frame until Update answers false (the player closed the view) and
// draws it while it runs.
//
// Opened on a replay board's entry, the view offers the replay attached to
// it, and opened on one's own data the replay the player keeps in their
// cloud slot: the view's request button asks whether to download it; yes fetches
// it under the waiting message, and the replay information window shows
// what came (a replay of another format asks first). Its save row keeps the
// replay among the player's own replays through the replay slot flow, whose
// messages say how it went, and then shows the window again; its play row
// builds the slot image the owner then plays (ReplayReady); back, or a
// replay the reader refuses (the unusable-replay message), returns to the
// data. The view holds still while these run.
//
// On the battle activity tab of a record the sub button opens the filter
// panel over the player's recent battles; a decided filter repaints the
// sheet from the battles that pass it, a cancelled one leaves it as it was.
// Its texts: "grpdat/Network/csv/match_filter.csv", row 0 the band's title,
// 1 the panel's, 2 row 0's label and 3-5 its choices, 6 row 1's label and
// 7-8 its own choices, 9 row 2's label, 10 row 3's label and 11-12 its own
// choices, 13 "any".
//
// Its parts stay behind the pointer: the look-up's board records share
// names with the ranking screens' rows, so a list's own files never see
// them. Game thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "services/service_helpers.h"

class NetBoardView;
class NetFilterPanel;
struct NetBattleLog;
struct NetFilterRecord;

// The replay a replay board's entry carries: the board and the attached
// file's id as the board gave it; board -1 the target's own cloud slot.
struct NetDataViewReplay {
    int32_t board = -1;
    std::string fileId;
};

// Where the replay offer stands.
enum NetDataReplayStep : int32_t {
    kNetDataReplayNone = 0,
    kNetDataReplayAsk = 1,
    kNetDataReplayLoading = 2,
    kNetDataReplayRefused = 3,
    kNetDataReplayOtherVersion = 4,
    kNetDataReplayInfo = 5,
    kNetDataReplayReady = 6,
    kNetDataReplaySaving = 7,
};

constexpr const char* kNetMatchFilterTextFile = "grpdat/Network/csv/match_filter.csv";

// The common dialog rows of the offer: the question, the wait, the refusal
// and the other format's question.
constexpr int32_t kNetRowReplayDownloadAsk = 112;
constexpr int32_t kNetRowReplayDownloading = 111;

class NetPlayerDataView {
public:
    NetPlayerDataView();
    ~NetPlayerDataView();
    NetPlayerDataView(const NetPlayerDataView&) = delete;
    NetPlayerDataView& operator=(const NetPlayerDataView&) = delete;

    // The look-up of the view kind's record for who started (one that
    // cannot be sent shows the error page) and the view opened in its
    // decide-closes mode: the shade on layer, the window above it.
    void Open(const NpAccountIdRecord& who, int32_t viewKind, int32_t layer);
    // The same on a replay board's entry: its replay is offered.
    void OpenWithReplay(const NpAccountIdRecord& who, int32_t viewKind, int32_t layer, const NetDataViewReplay& replay);
    // The local player's own online data as it stands, with no request:
    // the view opens in its own-data mode (pad button 0 or cancel closes,
    // and the activity sheet's recent results carry their second label).
    // The replay of the player's cloud slot is offered.
    void OpenOwn(int32_t layer);
    // One frame: the look-up, the record it hands over, the view; false
    // once the view has closed (everything then back to idle) or when
    // nothing was opened.
    bool Update();
    void Draw() const;
    // Back to idle at once; a request still running gives its slot back.
    void Reset();
    bool Running() const { return running_; }
    // The view's state (NetBoardViewState) and its record's status
    // (BoardRecordStatus), for the owner's checks.
    int32_t ViewState() const;
    int32_t RecordStatus() const;
    // The tab shown.
    int32_t Tab() const;
    // The board view itself, for the owner's checks.
    const NetBoardView& BoardView() const;
    int32_t ReplayStep() const;
    // The replay information window's state (ReplayInfoState).
    int32_t InfoState() const;
    // The look-up's state (NetLookupState).
    int32_t LookupState() const;
    // The play row was taken: the slot image (kReplaySlotBytes) to play;
    // null before. It stays until ReplayPlayed or Reset.
    bool ReplayReady() const { return ReplayStep() == kNetDataReplayReady; }
    const uint8_t* ReplayImage() const;
    // The image handed over: back to the data.
    void ReplayPlayed();
    // The filter panel over the recent battles, for the owner's checks.
    const NetFilterPanel& FilterPanel() const;
    bool FilterOpen() const;
    // The filter in force over the recent battles, and the battles that
    // pass it (the activity sheet's).
    const NetFilterRecord& Filter() const;
    const NetBattleLog& Matches() const;
    // The replay information window's uploader line.
    std::string InfoUploaderText() const;

private:
    void StartView(int32_t viewMode);
    void OfferReplay(const NetDataViewReplay& replay);
    void OpenFilter();
    void StepFilter();
    bool StepReplay();
    void TakeInfoChoice();
    void OpenInfo();
    void EndReplay();

    struct Parts;
    std::unique_ptr<Parts> parts_;
    int32_t layer_ = 0;
    bool running_ = false;
};
