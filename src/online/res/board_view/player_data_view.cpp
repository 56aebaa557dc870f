#include "online/res/board_view/player_data_view.h"

#include "battle/records/chara_table.h"
#include "boot/global_resources.h"
#include "files/byte_order.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "net/lobby/lobby_client.h"
#include "net/net_online_data.h"
#include "online/dialogs/board_results.h"
#include "online/dialogs/filter_panel.h"
#include "online/dialogs/menu_input.h"
#include "online/dialogs/player_lookup.h"
#include "online/res/board_loader.h"
#include "online/res/board_view/board_record.h"
#include "online/res/board_view/board_view.h"
#include "online/res/board_view/board_window.h"
#include "online/res/online_csv.h"
#include "online/res/resource_record.h"
#include "online/rows/fighter_rows.h"
#include "replay/list/replay_info_dialog.h"
#include "replay/list/replay_list_pictures.h"
#include "replay/list/replay_list_scene.h"
#include "replay/replay_save_flow.h"
#include "replay/replay_slots.h"
#include "replay/save/system_save.h"
#include "scene/now_loading.h"
#include "scene/menu_sound.h"
#include "scene/scene_message_dlg.h"
#include "services/net_user_cache.h"
#include "services/store_sdk.h"

namespace {
constexpr uint32_t kDataShade = 0x64000000u;
constexpr int32_t kDataShadeWidth = 1280, kDataShadeHeight = 720;
// Decide closes the view, as cancel does; one's own data closes with pad
// button 0 (the button that opened it) or cancel.
constexpr int32_t kDataViewMode = 1;
constexpr int32_t kOwnDataViewMode = 2;
// The look-up's view kind of one's own data.
constexpr int32_t kOwnDataViewKind = 4;
// The key guide's words for the replay request (pad button 1).
constexpr int32_t kReplayKeyRow = 34;
// The information window's save row: "Save this replay".
constexpr int32_t kSaveRowTextRow = 35;
// The filter panel's shade: what lies under it hardly shows.
constexpr uint32_t kFilterShade = 0xC0000000u;
// The dialogs and the information window stand above the view.
constexpr int32_t kDataDialogAbove = 30;

// The filter panel's character row offers the fighters a player can pick,
// in the select order.
std::vector<int32_t> FilterCharacters() {
    std::vector<int32_t> offered;
    for (const int32_t chara : g_BtlCharaTable.order)
        if (BtlCharaTbl_IsSelectable(chara) && BtlCharaTbl_IsShown(chara)) offered.push_back(chara);
    return offered;
}

NetFilterTexts FilterTexts(const CCsvTextData& table) {
    NetFilterTexts t;
    t.frameTitle = table.Get(0);
    t.title = table.Get(1);
    const uint32_t labels[kNetFilterRows] = {2, 6, 9, 10};
    for (int32_t row = 0; row < kNetFilterRows; ++row) t.labels[row] = table.Get(labels[row]);
    for (uint32_t i = 0; i < 3; ++i) t.row0[i] = table.Get(3 + i);
    for (uint32_t i = 0; i < 2; ++i) {
        t.row1[i] = table.Get(7 + i);
        t.row3[i] = table.Get(11 + i);
    }
    t.any = table.Get(13);
    return t;
}

int32_t DialogAnswer() {
    const CSceneMessageDlg* dialog = NetCommonDlg_Scene();
    return dialog ? dialog->result : kDlgResultNone;
}
}  // namespace

struct NetPlayerDataView::Parts {
    NetPlayerLookup lookup;
    // The record the view reads, refreshed from the look-up's each frame.
    BoardRecord record;
    NetBoardView view;
    // The replay board entry's replay on offer, and where the offer stands.
    bool offered = false;
    NetDataViewReplay replay;
    int32_t step = kNetDataReplayNone;
    CReplayInfoDialog info;
    CCsvTextData infoTexts;
    NetFilterPanel filter;
    CCsvTextData filterTexts;
    bool filterTextsRead = false;
    // The key guide's words for the owner's keys: the replay request's,
    // and the filter's on the activity tab.
    std::string replayKeys;
    // The window's sides: their pictures on the replay list's face sheet,
    // and its win mark on the icon sheet, made when the window first opens.
    ReplayCharaPicture pictures[2];
    DxTexHandle faceSheet = nullptr;
    DxTexHandle iconSheet = nullptr;

    ~Parts() { ReleaseSheets(); }
    // Let go of with the view, while the renderer is still there.
    void ReleaseSheets() {
        for (DxTexHandle* sheet : {&faceSheet, &iconSheet}) {
            DxTex_Release(*sheet);
            *sheet = nullptr;
        }
        info.faceSheet = info.iconSheet = nullptr;
    }
};

NetPlayerDataView::NetPlayerDataView() : parts_(std::make_unique<Parts>()) {}

NetPlayerDataView::~NetPlayerDataView() = default;

void NetPlayerDataView::Reset() {
    Parts& p = *parts_;
    if (p.step == kNetDataReplaySaving) ReplaySaveFlow_Abandon();
    else if (p.step != kNetDataReplayNone && p.step != kNetDataReplayInfo && p.step != kNetDataReplayReady)
        NetCommonDlg_Close();
    p.info.Clear();
    p.info.Reset();
    p.filter.Clear();
    p.ReleaseSheets();
    p.view.Reset();
    p.lookup.Reset();
    p.record = BoardRecord{};
    p.offered = false;
    p.replay = NetDataViewReplay{};
    p.replayKeys.clear();
    p.filterTextsRead = false;
    p.step = kNetDataReplayNone;
    running_ = false;
}

void NetPlayerDataView::Open(const NpAccountIdRecord& who, int32_t viewKind, int32_t layer) {
    Reset();
    layer_ = layer;
    parts_->lookup.Start(who, viewKind);
    StartView(kDataViewMode);
}

void NetPlayerDataView::OpenOwn(int32_t layer) {
    Reset();
    layer_ = layer;
    NetPlayerLookup& lookup = parts_->lookup;
    NpMemberRecord self;
    NetLocalUser_Fill(&self);
    lookup.target = self.account;
    lookup.viewKind = kOwnDataViewKind;
    lookup.isSelf = true;
    lookup.data->Assign(g_NetOnlineLocal);
    *lookup.matches = lookup.data->log;
    lookup.errorKind = kNetLookupErrorNone;
    lookup.state = kNetLookupBoard;
    StartView(kOwnDataViewMode);
    OfferReplay(NetDataViewReplay{});
}

void NetPlayerDataView::StartView(int32_t viewMode) {
    // The player's card is prepared by the card loader while the view waits.
    if (g_NetBoardLoader.step == 0 || g_NetBoardLoader.step == 4) g_NetBoardLoader.Begin();
    NetBoardWindow_SetLayerBase(layer_ + 1);
    parts_->view.Start(viewMode, &parts_->record, parts_->lookup.matches.get());
    running_ = true;
}

void NetPlayerDataView::OpenWithReplay(const NpAccountIdRecord& who, int32_t viewKind, int32_t layer,
                                       const NetDataViewReplay& replay) {
    Open(who, viewKind, layer);
    OfferReplay(replay);
}

void NetPlayerDataView::OfferReplay(const NetDataViewReplay& replay) {
    parts_->offered = true;
    parts_->replay = replay;
    const char* word = g_NetMenuRes.Text(kNetRankingText, kReplayKeyRow);
    parts_->replayKeys = std::string("%TRIANGLE% ") + (word ? word : "");
}

bool NetPlayerDataView::Update() {
    if (!running_) return false;
    Parts& p = *parts_;
    if (p.step != kNetDataReplayNone) return StepReplay();
    if (FilterOpen()) {
        StepFilter();
        return true;
    }
    p.lookup.Update();
    p.record = BoardRecord_FromLookup(NetBoardResult_Get().record, *p.lookup.data, p.lookup.target.account_id);
    p.view.Update();
    // The view's request button asks for the offered replay, from the data
    // or the no-data page.
    if (p.view.backRequest) {
        p.view.backRequest = false;
        if (p.offered && (p.lookup.state == kNetLookupBoard || p.lookup.state == kNetLookupNoData)) {
            MenuSound_Play(kMenuSoundConfirm);
            NetCommonDlg_Open(kNetRowReplayDownloadAsk, layer_ + kDataDialogAbove, 0);
            p.step = kNetDataReplayAsk;
            return true;
        }
    }
    // The sub button on the battle activity tab of a record: the filter.
    const bool filterAtHand = p.view.State() == kNetBoardViewTabs && p.view.Tab() == kNetBoardTabActivity &&
                              p.lookup.state == kNetLookupBoard;
    p.view.ownerKeys = p.replayKeys;
    if (filterAtHand && !p.filterTextsRead) {
        p.filterTexts.Load(kNetMatchFilterTextFile);
        p.filterTextsRead = true;
    }
    if (filterAtHand && *p.filterTexts.Get(0) != '\0') {
        const std::string filterKey = std::string("%START% ") + p.filterTexts.Get(0);
        p.view.ownerKeys = p.replayKeys.empty() ? filterKey : p.replayKeys + "  " + filterKey;
    }
    if (filterAtHand) {
        PadState pad;
        NetMenuInput_Read(pad);
        if (PadState_CheckSubButton(pad, kPadTestPressed)) {
            OpenFilter();
            return true;
        }
    }
    if (!p.view.finished) return true;
    Reset();
    return false;
}

void NetPlayerDataView::OpenFilter() {
    Parts& p = *parts_;
    // Read each time: the language may have changed since the last panel.
    p.filterTexts.Load(kNetMatchFilterTextFile);
    p.filter.texts = FilterTexts(p.filterTexts);
    p.filter.charaName = NetMenu_GetCharaName;
    MenuSound_Play(kMenuSoundConfirm);
    p.filter.Start(p.lookup.filter, FilterCharacters());
}

void NetPlayerDataView::StepFilter() {
    Parts& p = *parts_;
    PadState pad;
    NetMenuInput_Read(pad);
    p.filter.Update(pad);
    const bool decided = p.filter.decided;
    if (p.lookup.TakeFilter(p.filter) && decided) p.view.RefreshActivity();
}

bool NetPlayerDataView::FilterOpen() const { return parts_->filter.state != kNetFilterIdle; }
const NetFilterPanel& NetPlayerDataView::FilterPanel() const { return parts_->filter; }
const NetFilterRecord& NetPlayerDataView::Filter() const { return parts_->lookup.filter; }
const NetBattleLog& NetPlayerDataView::Matches() const { return *parts_->lookup.matches; }
std::string NetPlayerDataView::InfoUploaderText() const { return parts_->info.UploaderText(); }

bool NetPlayerDataView::StepReplay() {
    Parts& p = *parts_;
    const auto refuse = [&] {
        NetCommonDlg_Open(kNetRowReplayUnusable, layer_ + kDataDialogAbove, 0);
        p.step = kNetDataReplayRefused;
    };
    switch (p.step) {
    case kNetDataReplayAsk: {
        if (NetCommonDlg_Update()) return true;
        const bool yes = DialogAnswer() == kDlgResultAccepted;
        NetCommonDlg_Close();
        if (!yes) {
            p.step = kNetDataReplayNone;
            return true;
        }
        const bool sent = p.replay.board < 0 ? p.lookup.StartReplay()
                                             : p.lookup.StartEntryReplay(p.replay.board, p.replay.fileId);
        if (!sent) {
            refuse();
            return true;
        }
        NetCommonDlg_Open(kNetRowReplayDownloading, layer_ + kDataDialogAbove, 0);
        g_NowLoading.Restart();
        p.step = kNetDataReplayLoading;
        return true;
    }
    case kNetDataReplayLoading:
        g_NowLoading.Update();
        NetCommonDlg_Update();
        if (p.lookup.Update() || p.lookup.state == kNetLookupReplay) return true;
        NetCommonDlg_Close();
        if (p.lookup.state == kNetLookupReplayAsk) {
            NetCommonDlg_Open(kNetRowReplayOtherVersion, layer_ + kDataDialogAbove, 0);
            p.step = kNetDataReplayOtherVersion;
        } else if (p.lookup.state == kNetLookupReplayShown) {
            OpenInfo();
        } else {
            refuse();
        }
        return true;
    case kNetDataReplayRefused:
        if (NetCommonDlg_Update()) return true;
        NetCommonDlg_Close();
        EndReplay();
        return true;
    case kNetDataReplayOtherVersion: {
        if (NetCommonDlg_Update()) return true;
        const bool yes = DialogAnswer() == kDlgResultAccepted;
        NetCommonDlg_Close();
        if (!yes) {
            EndReplay();
            return true;
        }
        p.lookup.ConfirmOtherVersion();
        OpenInfo();
        return true;
    }
    case kNetDataReplayInfo: {
        PadState pad;
        NetMenuInput_Read(pad);
        if (p.info.Update(pad)) return true;
        TakeInfoChoice();
        return true;
    }
    case kNetDataReplaySaving:
        // The flow's own messages say how the save went (a failed write asks
        // to try again); the window then shows the replay again.
        g_NowLoading.Update();
        ReplaySaveFlow_Step();
        if (ReplaySaveFlow_IsBusy()) return true;
        OpenInfo();
        return true;
    default: return true;
    }
}

// The window's rows: save (with saving at hand), play, back.
void NetPlayerDataView::TakeInfoChoice() {
    Parts& p = *parts_;
    const bool save = p.info.mode == kReplayInfoSave && p.info.choiceFirst != 0;
    const bool play = p.info.choiceSecond != 0 || (p.info.mode != kReplayInfoSave && p.info.choiceFirst != 0);
    p.info.Clear();
    p.info.Reset();
    if (save) {
        const UploadedReplay& r = p.lookup.replay.replay;
        ReplaySaveFlow_Begin(1u << NetMenuInput_OwnerPad(), kRepFlowInteractive, SystemTime_Now(), r.header, r.body,
                             r.bodyLength);
        g_NowLoading.Restart();
        p.step = kNetDataReplaySaving;
    } else if (play && p.lookup.BuildImage()) {
        p.step = kNetDataReplayReady;
    } else {
        EndReplay();
    }
}

// The window over the fetched header: save, play and back; play and back
// while replays cannot be saved.
void NetPlayerDataView::OpenInfo() {
    Parts& p = *parts_;
    // Read each time: the language may have changed since the last window.
    p.infoTexts.Load(kRepListTextsFile);
    for (const auto& [sheet, name] : {std::pair{&p.faceSheet, kRepListFaceSheet}, {&p.iconSheet, kRepListIconSheet}}) {
        if (*sheet) continue;
        ImagePixels pixels;
        if (DxImage_Decode(name, &pixels)) *sheet = DxTex_CreateFromPixels(pixels);
    }
    // The reader has checked the sides' characters and colours against the
    // sheet's columns.
    const uint8_t* header = p.lookup.replay.replay.header;
    ReplayInfoExtra extra;
    for (int32_t side = 0; side < 2; ++side) {
        p.pictures[side].Load(ReplaySlot_Chara(header, side), ReplaySlot_Colour(header, side));
        extra.pictures[side] = &p.pictures[side];
    }
    p.info.texts = ReplayList_InfoTexts(p.infoTexts);
    if (const char* save = g_NetMenuRes.Text(kNetRankingText, kSaveRowTextRow)) p.info.texts.save = save;
    p.info.Clear();
    p.info.Reset();
    p.info.Open(header, ReplaySaveData_Available() ? kReplayInfoSave : kReplayInfoPlay, true, &extra);
    // The uploader's name, should the service not have told it yet.
    if (LobbyClient* client = StoreSdk_Lobby()) client->RequestUserInformation(Le_ReadU32(header + kSlotUploaderAt) | uint64_t(Le_ReadU32(header + kSlotUploaderAt + 4)) << 32);
    p.info.faceSheet = p.faceSheet;
    p.info.iconSheet = p.iconSheet;
    p.step = kNetDataReplayInfo;
}

void NetPlayerDataView::EndReplay() {
    parts_->lookup.EndReplay();
    parts_->step = kNetDataReplayNone;
}

void NetPlayerDataView::ReplayPlayed() {
    if (parts_->step == kNetDataReplayReady) EndReplay();
}

void NetPlayerDataView::Draw() const {
    if (!running_) return;
    Parts& p = *parts_;
    DrawList_AddColorRect(nullptr, 0, 0, kDataShadeWidth, kDataShadeHeight, kDataShade, kDataShade, kDataShade,
                          kDataShade, layer_, 1);
    p.view.Draw(true);
    switch (p.step) {
    case kNetDataReplayLoading: g_NowLoading.Draw(); [[fallthrough]];
    case kNetDataReplayAsk:
    case kNetDataReplayRefused:
    case kNetDataReplayOtherVersion: NetCommonDlg_Draw(); break;
    case kNetDataReplayInfo: p.info.Draw(layer_ + kDataDialogAbove); break;
    case kNetDataReplaySaving:
        g_NowLoading.Draw();
        ReplaySaveFlow_Draw();
        break;
    default: break;
    }
    if (FilterOpen()) {
        DrawList_AddColorRect(nullptr, 0, 0, kDataShadeWidth, kDataShadeHeight, kFilterShade, kFilterShade,
                              kFilterShade, kFilterShade, layer_ + kDataDialogAbove - 1, 1);
        p.filter.Draw(layer_ + kDataDialogAbove);
    }
}

int32_t NetPlayerDataView::ViewState() const { return parts_->view.State(); }
int32_t NetPlayerDataView::RecordStatus() const { return parts_->record.status; }
int32_t NetPlayerDataView::Tab() const { return parts_->view.Tab(); }
const NetBoardView& NetPlayerDataView::BoardView() const { return parts_->view; }
int32_t NetPlayerDataView::ReplayStep() const { return parts_->step; }
int32_t NetPlayerDataView::LookupState() const { return parts_->lookup.state; }
int32_t NetPlayerDataView::InfoState() const { return parts_->info.state; }

const uint8_t* NetPlayerDataView::ReplayImage() const {
    return ReplayReady() ? parts_->lookup.image.data() : nullptr;
}
