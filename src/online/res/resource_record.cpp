#include "online/res/resource_record.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "battle/records/chara_table.h"
#include "files/dx_file.h"
#include "files/lang_path.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "net/rooms/match_record.h"
#include "online/res/avatar_set.h"
#include "online/res/board_loader.h"
#include "online/res/menu_info_tables.h"
#include "online/res/music_choice.h"
#include "online/res/music_list.h"
#include "online/res/online_res_services.h"
#include "platform/os/log.h"
#include "shell/hook_call.h"

CNetworkMenuResourceData g_NetMenuRes;

namespace {

constexpr const char* kMenuPatternFile = "grpdat/Network/new/network00.pat";
constexpr const char* kReplayPatternFile = "grpdat/Network/new/replay00.pat";
// Steps 16 and 17 name the cursor effect with and without its extension;
// both are the same file.
constexpr const char* kCursorPatternFile = "grpdat/System/cursor_ef00.pat";
constexpr const char* kCursorPatternName = "grpdat/System/cursor_ef00";
constexpr const char* kWindowPatternFile = "grpdat/Network/new/network_win00";
constexpr int32_t kRankTagGap = 8;

// The tables levels 1 and 2 let go of; the others stay readable.
constexpr NetCsvTableId kLargePartTables[] = {
    kNetRootMenuText,           kNetRootMenuInfoText,         kNetRankMatchSettingMenu,
    kNetPlayerMatchRootMenuText, kNetPlayerMatchSearchSetting, kNetPlayerMatchCreateSetting,
    kNetTournamentText,         kNetPlayerListText,           kNetImeText,
};

// The rank-tag names, in the drawer's order.
constexpr struct {
    NetCsvTableId table;
    int32_t row;
} kRankTagRows[kNetRankTagNames] = {
    {kNetRankMatchText, 15}, {kNetRankMatchText, 16}, {kNetRankMatchText, 17}, {kNetRankingText, 52},
    {kNetRankingText, 53},   {kNetRankMatchText, 18}, {kNetRankMatchText, 19}, {kNetRankingText, 54},
    {kNetRankMatchText, 20}, {kNetRankMatchText, 21}, {kNetRankMatchText, 22},
};
constexpr int32_t kRankTagFurtherRow = 23;

constexpr int32_t kReplayListSteps[] = {2, 3, 5, 9, 20, 14, 15, 16, 25, 26, 24, 19, 13};

std::string Numbered(const char* format, int32_t number) {
    char name[96];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

std::string StepListText(const std::vector<int32_t>& steps) {
    std::string text;
    for (const int32_t code : steps) {
        if (!text.empty()) text += ' ';
        text += std::to_string(code);
    }
    return text.empty() ? "none" : text;
}

// Lets go of what the slot holds and makes the texture of the picture (none
// for a picture that did not come). A step that loads into a slot already
// holding a texture (the customize menu's font, on every visit) would leak
// the old one otherwise.
void ReplaceTexture(DxTexHandle& slot, const ImagePixels& picture) {
    DxTex_Release(slot);
    slot = picture.argb.empty() ? nullptr : DxTex_CreateFromPixels(picture);
}

bool IsComponentStep(int32_t code) {
    return code == 0 || code == 19 || code == 22 || code == 23 || (code >= 25 && code <= 29) || code == 31;
}

// Raised while a load runs; restores the previous value when it ends (a
// LoadNow holds it across its release and its steps).
class LoadScope {
public:
    explicit LoadScope(bool& flag) : flag_(flag), outer_(flag) { flag_ = true; }
    ~LoadScope() { flag_ = outer_; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    bool& flag_;
    bool outer_;
};

}  // namespace

// The components that hold animations over a pattern slot, in the order
// they are built; they go in the other order.
enum class CNetworkMenuResourceData::PatternUser : int32_t {
    MenuPattern,
    MenuComponents,
    ReplayHeader,
    ReplayCursors,
    CursorList,
    SearchWindow,
};

void CNetworkMenuResourceData::CLoadThread::Body() {
    static_cast<CNetworkMenuResourceData*>(owner)->LoadAll();
    // The game thread takes the record back once it sees this.
    status.store(1, std::memory_order_release);
}

CNetworkMenuResourceData::CNetworkMenuResourceData() { loadThread.owner = this; }

template <typename Visit>
void CNetworkMenuResourceData::ForEachTexture(Visit visit) {
    for (DxTexHandle* slot : {&texNetworkIcon, &texListSheet, &texStageSample, &texTable, &texRoomIcon, &texSystemFont,
                              &texFpsLevel})
        visit(*slot);
    for (DxTexHandle& slot : texIconSheet) visit(slot);
    for (DxTexHandle& slot : texCharaIllust) visit(slot);
    for (DxTexHandle& slot : texRoomChip) visit(slot);
}

// The shutdown released the global record fully (online_res_shell_hooks.h).
// What a record still holds here is its own and goes with it, without a
// word to the online screens, which may be gone by now.
CNetworkMenuResourceData::~CNetworkMenuResourceData() {
    // A load still running reads and writes the record: it ends before
    // anything is let go.
    SceneResourceThread_Join(&loadThread);
    gameThreadWork_.clear();
    ForEachTexture([](DxTexHandle& slot) { DxTex_Release(slot); });
    for (NetProfileChara& slot : profileChara) DxTex_Release(slot.texture);
}

void CNetworkMenuResourceData::Init() {
    SceneResourceThread_Join(&loadThread);
    Release(kNetReleaseAll);
    resetHeaderOnFinish = false;
    musicRestarted = false;
}

int32_t CNetworkMenuResourceData::StartLoad(bool entryFlag) {
    // The previous run ends before the release, which would free what it
    // still writes.
    SceneResourceThread_Join(&loadThread);
    Release(kNetReleaseAll);
    resetHeaderOnFinish = entryFlag;
    loadThread.owner = this;
    return SceneResourceThread_Start(&loadThread);
}

void CNetworkMenuResourceData::LoadNow(bool entryFlag, bool releaseFirst) {
    const LoadScope scope(inLoad_);
    if (releaseFirst) Release(kNetReleaseAll);
    resetHeaderOnFinish = entryFlag;
    loadThread.owner = this;
    LoadAll();
}

void CNetworkMenuResourceData::PollLoaded() {
    // A worker's load on top of a finished one (the customize menu's font)
    // releases nothing, so the record stays finished; its part is handed
    // over all the same.
    if (loadFinished) return RunGameThreadWork();
    if (SceneResourceThread_IsRunning(&loadThread)) return;
    // Pairs with the body's last store: everything the load wrote is the
    // game thread's from here on.
    (void)loadThread.status.load(std::memory_order_acquire);
    RunGameThreadWork();
    loadFinished = true;
    if (!resetHeaderOnFinish) return;
    const NetMenuResServices& s = NetMenuRes_Services();
    Hook_Call(s.resetHeaderAnimation);
    Hook_Call(s.resetBackgroundAnimation);
}

void CNetworkMenuResourceData::LoadAll() {
    const LoadScope scope(inLoad_);
    // A step may add steps; the list's length is read again before each.
    for (size_t i = 0; i < loadSteps.size(); ++i) RunStep(loadSteps[i]);
    Log_Trace("online resources: loaded the steps %s", StepListText(loadSteps).c_str());
}

void CNetworkMenuResourceData::Release(int32_t level, bool keepPlayerMatch, bool keepMenuPattern) {
    // A load that has ended but was not polled yet hands its part over
    // first, so that what it made is let go with the rest.
    if (!inLoad_) RunGameThreadWork();
    if (level >= kNetReleaseAll && level <= kNetReleaseLarge2) {
        ReleaseLevels(level, keepPlayerMatch, keepMenuPattern);
        Log_Trace("online resources: released at level %d%s%s", level, keepPlayerMatch ? ", the player-match texts kept" : "",
                  keepMenuPattern && level != kNetReleaseAll ? ", the menu pattern kept" : "");
    } else if (level == kNetReleaseSteps) {
        for (const int32_t code : loadSteps) ReleaseStep(code);
        Log_Trace("online resources: released the steps %s", StepListText(loadSteps).c_str());
    }
    loadFinished = false;
}

void CNetworkMenuResourceData::OnGameThread(std::function<void()> work) {
    if (inLoad_) {
        gameThreadWork_.push_back(std::move(work));
        return;
    }
    work();
}

void CNetworkMenuResourceData::RunGameThreadWork() {
    std::vector<std::function<void()>> work;
    work.swap(gameThreadWork_);
    for (const std::function<void()>& piece : work) piece();
}

void CNetworkMenuResourceData::LoadTexture(DxTexHandle& slot, const std::string& name) {
    ImagePixels picture;
    DxImage_Decode(name.c_str(), &picture);
    OnGameThread([&slot, picture = std::move(picture)] { ReplaceTexture(slot, picture); });
}

void CNetworkMenuResourceData::ReleaseTexture(DxTexHandle& slot) {
    OnGameThread([&slot] {
        DxTex_Release(slot);
        slot = nullptr;
    });
}

void CNetworkMenuResourceData::LoadCharaIllusts() {
    for (const int32_t id : g_BtlCharaTable.order) {
        // The ids are slot numbers; an id the 64 slots do not have would
        // write past them.
        if (id < 0 || id >= kNetCharaIllusts) continue;
        LoadTexture(texCharaIllust[size_t(id)], Numbered(kNetCharaIllustFormat, id));
    }
}

void CNetworkMenuResourceData::LoadProfileCharas() {
    std::vector<ImagePixels> pictures(kNetProfileCharas);
    for (int32_t n = 0; n < kNetProfileCharas; ++n)
        DxImage_Decode(Numbered(kNetProfileCharaFormat, n).c_str(), &pictures[size_t(n)]);
    OnGameThread([this, pictures = std::move(pictures)] {
        profileCharaReady = false;
        for (int32_t n = 0; n < kNetProfileCharas; ++n) {
            NetProfileChara& slot = profileChara[size_t(n)];
            ReplaceTexture(slot.texture, pictures[size_t(n)]);
            slot.loaded = slot.texture != nullptr;
        }
        profileCharaReady = true;
    });
}

void CNetworkMenuResourceData::ReleaseProfileCharas() {
    OnGameThread([this] {
        for (NetProfileChara& slot : profileChara) {
            DxTex_Release(slot.texture);
            slot = NetProfileChara{};
        }
        profileCharaReady = false;
    });
}

NetPatternSlot& CNetworkMenuResourceData::SlotOf(PatternUser user) {
    switch (user) {
    case PatternUser::MenuPattern:
    case PatternUser::MenuComponents: return patMenu;
    case PatternUser::ReplayHeader: return patReplay;
    case PatternUser::ReplayCursors:
    case PatternUser::CursorList: return patCursorEffect;
    default: return patWindow;
    }
}

void CNetworkMenuResourceData::BuildUser(PatternUser user) {
    const NetMenuResServices& s = NetMenuRes_Services();
    CPaniData* data = &SlotOf(user).data;
    switch (user) {
    case PatternUser::MenuPattern: Hook_Call(s.publishMenuPattern, data); break;
    case PatternUser::MenuComponents:
        Hook_Call(s.buildMenuComponents, data);
        Hook_Call(s.buildBoardWindows, data);
        break;
    case PatternUser::ReplayHeader: Hook_Call(s.bindReplayHeader, data); break;
    case PatternUser::ReplayCursors: Hook_Call(s.bindReplayCursors, data); break;
    case PatternUser::CursorList: Hook_Call(s.bindCursorList, data); break;
    default: Hook_Call(s.bindSearchWindow, data); break;
    }
    users_[size_t(user)] = true;
}

void CNetworkMenuResourceData::DropUser(PatternUser user) {
    if (!users_[size_t(user)]) return;
    users_[size_t(user)] = false;
    const NetMenuResServices& s = NetMenuRes_Services();
    switch (user) {
    case PatternUser::MenuPattern: Hook_Call(s.publishMenuPattern, nullptr); break;
    case PatternUser::MenuComponents:
        Hook_Call(s.releaseBoardWindows);
        Hook_Call(s.releaseMenuComponents);
        break;
    case PatternUser::ReplayHeader: Hook_Call(s.releaseReplayHeader); break;
    case PatternUser::ReplayCursors: Hook_Call(s.releaseReplayCursors); break;
    case PatternUser::CursorList: Hook_Call(s.releaseCursorList); break;
    default: Hook_Call(s.releaseSearchWindow); break;
    }
}

// Drops every user of the slot, newest first; true for each user that had
// been built.
CNetworkMenuResourceData::PatternUsers CNetworkMenuResourceData::DropUsersOf(const NetPatternSlot& slot) {
    PatternUsers dropped{};
    for (int32_t user = int32_t(kPatternUsers) - 1; user >= 0; --user) {
        if (&SlotOf(PatternUser(user)) != &slot || !users_[size_t(user)]) continue;
        dropped[size_t(user)] = true;
        DropUser(PatternUser(user));
    }
    return dropped;
}

// The file is read here; the slot is filled on the game thread. Whatever was
// built over the slot is let go before its data goes and is built again over
// the new data, with the step's own users: a component never keeps
// animations into a pattern that was freed (the replay list's cursors over
// the cursor effect, which step 17 loads again after step 16).
void CNetworkMenuResourceData::LoadPattern(NetPatternSlot& slot, const char* path,
                                           std::initializer_list<PatternUser> users) {
    std::vector<uint8_t> bytes = NetPattern_ReadFile(path);
    PatternUsers build{};
    for (const PatternUser user : users) build[size_t(user)] = true;
    OnGameThread([this, &slot, bytes = std::move(bytes), build] {
        const PatternUsers rebuild = DropUsersOf(slot);
        slot.Install(bytes);
        for (int32_t user = 0; user < int32_t(kPatternUsers); ++user)
            if (rebuild[size_t(user)] || build[size_t(user)]) BuildUser(PatternUser(user));
    });
}

void CNetworkMenuResourceData::ReleasePattern(NetPatternSlot& slot) {
    OnGameThread([this, &slot] {
        DropUsersOf(slot);
        slot.Unload();
    });
}

// Whatever shows the fighters lets go of them before their data goes.
void CNetworkMenuResourceData::ReleaseAvatars() {
    OnGameThread([] { Hook_Call(NetMenuRes_Services().avatarsReleased); });
    NetAvatarSet_Release(*this);
}

void CNetworkMenuResourceData::ReadCsvTables() {
    int32_t tables = 0;
    for (int32_t table = 0; table < kNetCsvTableCount; ++table) tables += csv.Read(NetCsvTableId(table)) ? 1 : 0;
    int32_t infoTables = 0;
    for (int32_t table = 0; table < kNetMenuInfoTableCount; ++table)
        infoTables += NetMenuInfo_Load(NetMenuInfoId(table)) ? 1 : 0;
    Hook_Call(NetMenuRes_Services().loadRoomListSettings);
    NetVersion_Load();
    OnGameThread([this] { PublishRankTagNames(); });
    Log_Trace("online resources: %d of %d tables and %d of %d menu-info tables read (language folder \"%s\")", tables,
              int32_t(kNetCsvTableCount), infoTables, int32_t(kNetMenuInfoTableCount),
              DxFile_GetSearchPath(kLangPathLanguageSlot).c_str());
}

void CNetworkMenuResourceData::PublishRankTagNames() {
    NetRankTagTexts texts;
    for (int32_t n = 0; n < kNetRankTagNames; ++n) texts.names[n] = Text(kRankTagRows[n].table, kRankTagRows[n].row);
    texts.further = Text(kNetRankMatchText, kRankTagFurtherRow);
    texts.gap = kRankTagGap;
    Hook_Call(NetMenuRes_Services().setRankTagNames, texts);
}

void CNetworkMenuResourceData::FreeCsvTables(bool all, bool keepPlayerMatch) {
    Hook_Call(NetMenuRes_Services().releaseRoomListSettings);
    if (!all) {
        for (const NetCsvTableId table : kLargePartTables) csv.Free(table);
        for (int32_t table = 0; table < kNetMenuInfoTableCount; ++table)
            if (table != kNetBattleTable) NetMenuInfo_Clear(NetMenuInfoId(table));
        return;
    }
    for (int32_t table = 0; table < kNetCsvTableCount; ++table)
        if (!(keepPlayerMatch && table == kNetPlayerMatchText)) csv.Free(NetCsvTableId(table));
    NetMenuInfo_ClearAll();
}

void CNetworkMenuResourceData::RunStep(int32_t code) {
    switch (code) {
    // The list only; the online scene starts the music on the game thread
    // once the load has ended.
    case kNetStepMusicList: return NetBgmList_Build();
    case kNetStepBattleActivity: return NetBattleActivity_Load(battleActivity);
    case kNetStepNetworkIcon: return LoadTexture(texNetworkIcon, kNetNetworkIconFile);
    case kNetStepIconSheet0:
    case kNetStepIconSheet0 + 1:
    case kNetStepIconSheet0 + 2:
    case kNetStepIconSheet0 + 3:
        return LoadTexture(texIconSheet[size_t(code - kNetStepIconSheet0)],
                           Numbered(kNetIconSheetFormat, code - kNetStepIconSheet0));
    case kNetStepListSheet: return LoadTexture(texListSheet, kNetListSheetFile);
    case kNetStepFpsLevel: return LoadTexture(texFpsLevel, kNetFpsLevelFile);
    case kNetStepCharaIllust: return LoadCharaIllusts();
    case kNetStepStageSample: return LoadTexture(texStageSample, kNetStageSampleFile);
    case kNetStepRoomChips:
        for (int32_t chip = 0; chip < kNetRoomChips; ++chip)
            LoadTexture(texRoomChip[size_t(chip)], Numbered(kNetRoomChipFormat, chip));
        return;
    case kNetStepTable: return LoadTexture(texTable, kNetTableFile);
    case kNetStepRoomIcon: return LoadTexture(texRoomIcon, kNetRoomIconFile);
    case kNetStepSystemFont: return LoadTexture(texSystemFont, kNetSystemFontFile);
    case kNetStepPatternUsers:
        return OnGameThread([] {
            const NetMenuResServices& s = NetMenuRes_Services();
            Hook_Call(s.rearmPatternUsers);
            Hook_Call(s.resetRoomEffects);
        });
    case kNetStepMenuPattern:
        return LoadPattern(patMenu, kMenuPatternFile, {PatternUser::MenuPattern, PatternUser::MenuComponents});
    case kNetStepReplayPattern:
        LoadPattern(patReplay, kReplayPatternFile, {PatternUser::ReplayHeader});
        return LoadPattern(patCursorEffect, kCursorPatternFile, {PatternUser::ReplayCursors});
    case kNetStepCursorPattern: return LoadPattern(patCursorEffect, kCursorPatternName, {PatternUser::CursorList});
    case kNetStepWindowPattern: return LoadPattern(patWindow, kWindowPatternFile, {PatternUser::SearchWindow});
    case kNetStepCsvTables: return ReadCsvTables();
    case kNetStepMenuBackground: return OnGameThread([] { Hook_Call(NetMenuRes_Services().loadMenuBackground); });
    case kNetStepProfileCharas: return LoadProfileCharas();
    case kNetStepAvatars:
        NetAvatarSet_Load(*this);
        return OnGameThread([] { Hook_Call(NetMenuRes_Services().avatarsLoaded); });
    default:
        if (IsComponentStep(code)) Hook_Call(NetMenuRes_Services().loadComponentStep, code);
        return;
    }
}

void CNetworkMenuResourceData::ReleaseStep(int32_t code) {
    switch (code) {
    case kNetStepMusicList:
        NetBgmList_Invalidate();
        return OnGameThread(NetMusic_StopMenuMusic);
    case kNetStepBattleActivity: return NetBattleActivity_Clear(battleActivity);
    case kNetStepNetworkIcon: return ReleaseTexture(texNetworkIcon);
    case kNetStepIconSheet0:
    case kNetStepIconSheet0 + 1:
    case kNetStepIconSheet0 + 2:
    case kNetStepIconSheet0 + 3: return ReleaseTexture(texIconSheet[size_t(code - kNetStepIconSheet0)]);
    case kNetStepListSheet: return ReleaseTexture(texListSheet);
    case kNetStepFpsLevel: return ReleaseTexture(texFpsLevel);
    case kNetStepCharaIllust:
        for (DxTexHandle& slot : texCharaIllust) ReleaseTexture(slot);
        return;
    case kNetStepStageSample: return ReleaseTexture(texStageSample);
    case kNetStepRoomChips:
        for (DxTexHandle& slot : texRoomChip) ReleaseTexture(slot);
        return;
    case kNetStepTable: return ReleaseTexture(texTable);
    case kNetStepRoomIcon: return ReleaseTexture(texRoomIcon);
    case kNetStepSystemFont: return ReleaseTexture(texSystemFont);
    case kNetStepPatternUsers:
        return OnGameThread([] {
            const NetMenuResServices& s = NetMenuRes_Services();
            Hook_Call(s.releaseRoomEffects);
            Hook_Call(s.releasePatternUsers);
        });
    case kNetStepMenuPattern: return ReleasePattern(patMenu);
    case kNetStepReplayPattern:
        // The replay list's animations: its cursors over the cursor effect
        // (which step 17 lets go of) and its header with the replay pattern.
        OnGameThread([this] { DropUser(PatternUser::ReplayCursors); });
        return ReleasePattern(patReplay);
    case kNetStepCursorPattern: return ReleasePattern(patCursorEffect);
    case kNetStepWindowPattern: return ReleasePattern(patWindow);
    case kNetStepCsvTables:
        FreeCsvTables(true, false);
        NetVersion_Release();
        return;
    case kNetStepMenuBackground: return OnGameThread([] { Hook_Call(NetMenuRes_Services().releaseMenuBackground); });
    case kNetStepProfileCharas: return ReleaseProfileCharas();
    case kNetStepAvatars: return ReleaseAvatars();
    default:
        if (IsComponentStep(code)) Hook_Call(NetMenuRes_Services().releaseComponentStep, code);
        return;
    }
}

void CNetworkMenuResourceData::ReleaseLevels(int32_t level, bool keepPlayerMatch, bool keepMenuPattern) {
    const bool all = level == kNetReleaseAll;
    NetBgmList_Invalidate();
    // The card and chat-sound loaders end before what they fill goes.
    if (all)
        OnGameThread([] {
            SceneResourceThread_Join(&g_NetBoardLoader.thread);
            SceneResourceThread_Join(&NetChatSe_Loader());
        });
    // Levels 1 and 2 keep the textures every online screen draws with.
    const DxTexHandle* const kept[] = {&texNetworkIcon,  &texIconSheet[0], &texIconSheet[1], &texIconSheet[2],
                                       &texFpsLevel,     &texStageSample,  &texSystemFont};
    ForEachTexture([&](DxTexHandle& slot) {
        if (all || std::find(std::begin(kept), std::end(kept), &slot) == std::end(kept)) ReleaseTexture(slot);
    });
    OnGameThread([] {
        const NetMenuResServices& s = NetMenuRes_Services();
        Hook_Call(s.releaseRoomEffects);
        Hook_Call(s.releasePatternUsers);
    });
    if (all || !keepMenuPattern) ReleasePattern(patMenu);
    ReleasePattern(patReplay);
    ReleasePattern(patCursorEffect);
    if (all) ReleasePattern(patWindow);
    ReleaseProfileCharas();
    ReleaseAvatars();
    FreeCsvTables(all, keepPlayerMatch);
    if (all) NetVersion_Release();
    OnGameThread([] {
        const NetMenuResServices& s = NetMenuRes_Services();
        Hook_Call(s.releaseMenuEffects);
        Hook_Call(s.releaseMenuBackground);
    });
    const NetMenuResServices& s = NetMenuRes_Services();
    Hook_Call(s.releaseComponents, level, keepPlayerMatch);
}

void NetMenuRes_SetFullSteps(CNetworkMenuResourceData& record, bool otherEntry) {
    record.loadSteps.clear();
    const int32_t skipped = otherEntry ? kNetStepNormalEntry : kNetStepOtherEntry;
    for (int32_t code = 0; code < kNetLoadStepCount; ++code)
        if (code != skipped) record.loadSteps.push_back(code);
}

void NetMenuRes_SetReplayListSteps(CNetworkMenuResourceData& record) {
    record.loadSteps.assign(std::begin(kReplayListSteps), std::end(kReplayListSteps));
}

void NetMenuRes_SetCustomizeSteps(CNetworkMenuResourceData& record) { record.loadSteps.assign(1, kNetStepSystemFont); }

void NetMenuRes_LoadForOnlineMenus(bool otherEntry, bool entryFlag) {
    NetMenuRes_SetFullSteps(g_NetMenuRes, otherEntry);
    g_NetMenuRes.LoadNow(entryFlag, true);
}

void NetMenuRes_LoadForReplayList() {
    NetMenuRes_SetReplayListSteps(g_NetMenuRes);
    g_NetMenuRes.LoadNow(true, true);
}

void NetMenuRes_LoadForCustomize() {
    NetMenuRes_SetCustomizeSteps(g_NetMenuRes);
    g_NetMenuRes.LoadNow(true, false);
}

void NetMenuRes_LoadTextsIfMissing() {
    if (g_NetMenuRes.Text(kNetKeyText, 0)) return;
    g_NetMenuRes.loadSteps.assign(1, kNetStepCsvTables);
    g_NetMenuRes.LoadNow(false, false);
    g_NetMenuRes.PollLoaded();
}
