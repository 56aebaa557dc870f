// The online menus' resource record: the icon sheets and pictures, the
// character illustrations, the pattern files of the menus and the online CSV
// tables, filled by a list of numbered load steps and let go again by level.
// One global record (g_NetMenuRes) exists for the whole run.
//
// A load runs on the record's own loader (StartLoad, polled by PollLoaded
// once a frame) or on a caller's worker (LoadNow). From its start until the
// game thread has seen its end the record belongs to the loading thread: the
// game thread reads nothing in it and releases nothing, so nothing locks it.
//
// The loading thread reads the files, cuts the CSV tables and decodes the
// pictures; whatever needs the game thread (making textures, parsing pattern
// files, which makes their pages' textures, and everything the steps hand to
// the online screens) is kept in step order and done by the game thread when
// it sees the end: PollLoaded does it. A worker's caller joins its worker and
// then polls (the record's own loader has not run, so the poll finds the
// load over at once). No loading thread touches the graphics device.
//
// Load steps (codes 0-31, run in list order; 21 and codes above 31 do
// nothing):
//   1-6  texNetworkIcon, the four texIconSheet entries, texListSheet
//   7    texFpsLevel
//   8    the illustration of each id of the character table's order list
//        (ids outside 0-63 are passed over)
//   9    texStageSample        10  the three room chips
//   11   texTable              12  texRoomIcon       13  texSystemFont
//   14   the pattern users' shared animation lists re-armed, the room
//        screen's effects reset
//   15   patMenu, published and built from by seven components
//   16   patReplay with the replay list's header; the cursor-effect pattern
//        with the replay list's cursors
//   17   the cursor-effect pattern again, with the shared cursor list
//   18   patWindow with the search window
//   20   the 18 CSV tables, the six menu-info tables, the room-list setting
//        table, the network data version, the rank-tag names
//   24   a random menu background
//   30   the 32 profile pictures
//   0, 19, 22, 23, 25-29, 31: the component steps (online_res_services.h)
// A texture step that replaces a texture lets the old one go, and a pattern
// step first lets go of whatever was built over the pattern it replaces and
// builds it again over the new data.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "gfx/dx_texture.h"
#include "online/res/battle_activity.h"
#include "online/res/chat_sounds.h"
#include "online/res/dot_face.h"
#include "online/res/net_pattern_slot.h"
#include "online/res/online_csv.h"
#include "scene/scene_resource_thread.h"

// The pictures' files, without their extension (the image reader finds it).
constexpr const char* kNetNetworkIconFile = "grpdat/Network/network_icon00";
constexpr const char* kNetIconSheetFormat = "grpdat/Network/new/network_icon%02d";
constexpr const char* kNetListSheetFile = "grpdat/Network/new/network_list00";
constexpr const char* kNetCharaIllustFormat = "grpdat/Network/chr_illust/network_chr%03d";
constexpr const char* kNetStageSampleFile = "grpdat/Network/network_stage_sam00";
constexpr const char* kNetRoomChipFormat = "grpdat/Network/room_chip/room%02d";
constexpr const char* kNetTableFile = "grpdat/Network/network_table00";
constexpr const char* kNetRoomIconFile = "grpdat/Network/new/room_icon00";
constexpr const char* kNetSystemFontFile = "grpdat/System/sys_font02";
constexpr const char* kNetFpsLevelFile = "grpdat/Network/new/network_icon_fpslevel_steam";
constexpr const char* kNetProfileCharaFormat = "grpdat/Network/new/prof_chr/prof_chr%03d";

constexpr int32_t kNetIconSheets = 4;
constexpr int32_t kNetCharaIllusts = 64;
constexpr int32_t kNetRoomChips = 3;
constexpr int32_t kNetProfileCharas = 32;
constexpr int32_t kNetLoadStepCount = 32;

// The step codes the record knows by name; every other code below 32 is a
// texture step of the table above or a component step.
enum NetLoadStep : int32_t {
    kNetStepMusicList = 0,
    kNetStepNetworkIcon = 1,
    kNetStepIconSheet0 = 2,
    kNetStepListSheet = 6,
    kNetStepFpsLevel = 7,
    kNetStepCharaIllust = 8,
    kNetStepStageSample = 9,
    kNetStepRoomChips = 10,
    kNetStepTable = 11,
    kNetStepRoomIcon = 12,
    kNetStepSystemFont = 13,
    kNetStepPatternUsers = 14,
    kNetStepMenuPattern = 15,
    kNetStepReplayPattern = 16,
    kNetStepCursorPattern = 17,
    kNetStepWindowPattern = 18,
    kNetStepCsvTables = 20,
    kNetStepNothing = 21,
    kNetStepNormalEntry = 22,
    kNetStepOtherEntry = 23,
    kNetStepMenuBackground = 24,
    kNetStepAvatars = 25,
    kNetStepBattleActivity = 27,
    kNetStepProfileCharas = 30,
};

// Release levels: 0 everything, 1 and 2 the large part, 3 the steps of the
// step list. Any other level only clears loadFinished.
enum NetReleaseLevel : int32_t { kNetReleaseAll = 0, kNetReleaseLarge = 1, kNetReleaseLarge2 = 2, kNetReleaseSteps = 3 };

struct NetProfileChara {
    bool loaded = false;
    DxTexHandle texture = nullptr;
};

class CNetworkMenuResourceData {
public:
    // The record's own loader: runs LoadAll on the record, then publishes
    // its end through the base's status (1, release order).
    class CLoadThread : public CSceneResourceThread {
    public:
        ~CLoadThread() override { SceneResourceThread_Join(this); }
        void Body() override;
    };

    CNetworkMenuResourceData();
    virtual ~CNetworkMenuResourceData();
    CNetworkMenuResourceData(const CNetworkMenuResourceData&) = delete;
    CNetworkMenuResourceData& operator=(const CNetworkMenuResourceData&) = delete;

    // Game thread: every field empty (loadSteps kept); what the record holds
    // must have been released.
    void Init();
    // Game thread: releases everything, keeps the entry flag and starts the
    // loader on loadSteps; 1 when it runs.
    int32_t StartLoad(bool entryFlag);
    // On the calling thread: releases everything first when asked, keeps the
    // entry flag and runs loadSteps. The game thread's part waits for the
    // next PollLoaded.
    void LoadNow(bool entryFlag, bool releaseFirst);
    // Game thread, once a frame while loading: nothing while the loader
    // runs; once it has ended (or never ran), the game thread's part of the
    // load, loadFinished, and with the entry flag the header and background
    // animations reset.
    void PollLoaded();
    // The steps of loadSteps in order, on the loading thread.
    void LoadAll();
    // Game thread, or a load's own release: see NetReleaseLevel.
    // keepMenuPattern keeps the menu pattern and what is built over it (the
    // header bands, the backgrounds, the network-mode banner's icons)
    // through a release of level 1 or 2: training while waiting shows the
    // banner outside the menus, which come back and load the pattern anew.
    void Release(int32_t level, bool keepPlayerMatch = false, bool keepMenuPattern = false);
    // Runs the work now on the game thread, or, inside a load, keeps it for
    // the game thread in order: the components a load fills hand their
    // textures over this way.
    void OnGameThread(std::function<void()> work);

    // A cell of one of the 18 tables (null when missing).
    const char* Text(NetCsvTableId table, int32_t row, int32_t column = 0) const { return csv.Cell(table, row, column); }
    const NetCsvTables& Tables() const { return csv; }

    CLoadThread loadThread;
    bool resetHeaderOnFinish = false;
    bool loadFinished = false;

    DxTexHandle texNetworkIcon = nullptr;
    std::array<DxTexHandle, kNetIconSheets> texIconSheet{};
    DxTexHandle texListSheet = nullptr;
    std::array<DxTexHandle, kNetCharaIllusts> texCharaIllust{};
    DxTexHandle texStageSample = nullptr;
    std::array<DxTexHandle, kNetRoomChips> texRoomChip{};
    DxTexHandle texTable = nullptr;
    DxTexHandle texRoomIcon = nullptr;
    DxTexHandle texSystemFont = nullptr;
    DxTexHandle texFpsLevel = nullptr;

    NetPatternSlot patMenu;
    NetPatternSlot patReplay;
    NetPatternSlot patCursorEffect;
    NetPatternSlot patWindow;
    std::array<NetDotFaceSlot, kNetDotFaces> dotFaces;

    std::vector<int32_t> loadSteps;
    bool musicRestarted = false;
    // The statistics panels' battle-activity labels (step 27).
    NetBattleActivityTable battleActivity;
    // The rooms' chat-sound sets (a component step loads and clears them).
    NetChatSoundSets chatSoundSets;
    bool profileCharaReady = false;
    std::array<NetProfileChara, kNetProfileCharas> profileChara{};

private:
    // The components that hold animations over a pattern slot.
    enum class PatternUser : int32_t;
    static constexpr size_t kPatternUsers = 6;
    using PatternUsers = std::array<bool, kPatternUsers>;

    void RunGameThreadWork();

    void RunStep(int32_t code);
    void ReleaseStep(int32_t code);
    void ReleaseLevels(int32_t level, bool keepPlayerMatch, bool keepMenuPattern);
    // Every texture slot but the profile pictures.
    template <typename Visit>
    void ForEachTexture(Visit visit);
    void LoadTexture(DxTexHandle& slot, const std::string& name);
    void ReleaseTexture(DxTexHandle& slot);
    void LoadCharaIllusts();
    void LoadProfileCharas();
    void ReleaseProfileCharas();
    void ReleaseAvatars();
    NetPatternSlot& SlotOf(PatternUser user);
    void BuildUser(PatternUser user);
    void DropUser(PatternUser user);
    PatternUsers DropUsersOf(const NetPatternSlot& slot);
    void LoadPattern(NetPatternSlot& slot, const char* path, std::initializer_list<PatternUser> users);
    void ReleasePattern(NetPatternSlot& slot);
    void ReadCsvTables();
    void PublishRankTagNames();
    void FreeCsvTables(bool all, bool keepPlayerMatch);

    NetCsvTables csv;
    // Which components hold animations over the pattern slots.
    PatternUsers users_{};
    bool inLoad_ = false;
    std::vector<std::function<void()>> gameThreadWork_;
};

extern CNetworkMenuResourceData g_NetMenuRes;

// The step lists of the record's callers, written into loadSteps: the full
// list (codes 0-31 with 22 for a normal entry or 23 for the other kind), the
// replay list's thirteen steps and the customize menu's one.
void NetMenuRes_SetFullSteps(CNetworkMenuResourceData& record, bool otherEntry);
void NetMenuRes_SetReplayListSteps(CNetworkMenuResourceData& record);
void NetMenuRes_SetCustomizeSteps(CNetworkMenuResourceData& record);

// The callers' loads of the global record, each run on the caller's worker;
// the caller joins its worker and then calls PollLoaded on the game thread.
// The online menus' entry: the full list, released first, with the entry
// flag of its request.
void NetMenuRes_LoadForOnlineMenus(bool otherEntry, bool entryFlag);
// The replay list (scene 46): its thirteen steps, released first.
void NetMenuRes_LoadForReplayList();
// The customize menu: the system font alone, on top of what the record holds.
void NetMenuRes_LoadForCustomize();
// The room wait's caption: the text tables alone, on the game thread, when
// the record has no key table (the online menus read them with the rest).
void NetMenuRes_LoadTextsIfMissing();
