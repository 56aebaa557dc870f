// A player's data opened from an online list: the player look-up fetches
// the player's online record and the board view shows it over the list,
// under a shade, with the loading text while it comes and the no-data or
// error page when it fails. The owner opens it for an account, steps it
// once a frame until Update answers false (the player closed the view) and
// draws it while it runs.
//
// Its parts stay behind the pointer: the look-up's board records share
// names with the ranking screens' rows, so a list's own files never see
// them. Game thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "services/service_helpers.h"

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

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    int32_t layer_ = 0;
    bool running_ = false;
};
