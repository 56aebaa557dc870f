#include "online/res/board_view/player_data_view.h"

#include "gfx/draw_list.h"
#include "online/dialogs/board_results.h"
#include "online/dialogs/player_lookup.h"
#include "online/res/board_loader.h"
#include "online/res/board_view/board_record.h"
#include "online/res/board_view/board_view.h"
#include "online/res/board_view/board_window.h"

namespace {
constexpr uint32_t kDataShade = 0x64000000u;
constexpr int32_t kDataShadeWidth = 1280, kDataShadeHeight = 720;
// Decide closes the view, as cancel does.
constexpr int32_t kDataViewMode = 1;
}  // namespace

struct NetPlayerDataView::Parts {
    NetPlayerLookup lookup;
    // The record the view reads, refreshed from the look-up's each frame.
    BoardRecord record;
    NetBoardView view;
};

NetPlayerDataView::NetPlayerDataView() : parts_(std::make_unique<Parts>()) {}

NetPlayerDataView::~NetPlayerDataView() = default;

void NetPlayerDataView::Reset() {
    parts_->view.Reset();
    parts_->lookup.Reset();
    parts_->record = BoardRecord{};
    running_ = false;
}

void NetPlayerDataView::Open(const NpAccountIdRecord& who, int32_t viewKind, int32_t layer) {
    Reset();
    layer_ = layer;
    parts_->lookup.Start(who, viewKind);
    // The player's card is prepared by the card loader while the view waits.
    if (g_NetBoardLoader.step == 0 || g_NetBoardLoader.step == 4) g_NetBoardLoader.Begin();
    NetBoardWindow_SetLayerBase(layer + 1);
    parts_->view.Start(kDataViewMode, &parts_->record);
    running_ = true;
}

bool NetPlayerDataView::Update() {
    if (!running_) return false;
    Parts& p = *parts_;
    p.lookup.Update();
    p.record = BoardRecord_FromLookup(NetBoardResult_Get().record, *p.lookup.data, p.lookup.target.account_id);
    p.view.Update();
    if (!p.view.finished) return true;
    Reset();
    return false;
}

void NetPlayerDataView::Draw() const {
    if (!running_) return;
    DrawList_AddColorRect(nullptr, 0, 0, kDataShadeWidth, kDataShadeHeight, kDataShade, kDataShade, kDataShade,
                          kDataShade, layer_, 1);
    parts_->view.Draw(true);
}

int32_t NetPlayerDataView::ViewState() const { return parts_->view.State(); }
int32_t NetPlayerDataView::RecordStatus() const { return parts_->record.status; }
int32_t NetPlayerDataView::Tab() const { return parts_->view.Tab(); }
