// A file browser for replay files: the sub-folders and ".rep" files of a
// folder, navigated with the pad, with a panel that shows the header of the
// selected replay, under the screen's title and over its key guide. A
// replay whose rounds do not read is listed as damaged and cannot be chosen. A worker thread lists the folder and checks each file's
// header while the game thread draws and reads the pad; one mutex guards
// the lists and the panel they share.
//
// The browser never leaves the folder it was opened on: ".." is offered only
// below it, links are not followed (a link to a folder is not entered, a
// link to a file is not listed), and a name that the game's paths would read
// as more than one name (a '\') is not listed.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "files/text_table.h"
#include "gfx/dx_texture.h"
#include "replay/replay_file.h"

enum ReplayEntryStatus : int32_t {
    kEntryUnchecked = 0,
    kEntryValid = 1,
    kEntryUnreadable = -1,
    // A replay of this version whose rounds do not read (cut short or
    // damaged): listed, so the player sees it is there, but not played.
    kEntryDamaged = -4,
    kEntryOtherVersion = -3,
};

// The browser's words: rows of its text file (one file per language).
constexpr const char* kFilerTextsFile = "System/str_jp/ReplayFilesText.csv";
enum ReplayFilerText : int32_t {
    kFilerTextTitle = 0,
    kFilerTextGuide = 1,           // with button tags
    kFilerTextOtherVersion = 2,    // panel code -1
    kFilerTextNoFile = 3,          // panel code -2
    kFilerTextFolderGone = 4,      // panel code -3
    kFilerTextParentGone = 5,      // panel code -4
    kFilerTextUnknownError = 6,    // any other code, with its number
    kFilerTextParentFolder = 7,    // the ".." entry
    kFilerTextDamaged = 8,         // panel code -5
    kFilerTextWinner = 9,          // beside the side that won
};

enum ReplayFilerState : int32_t {
    kFilerIdle = 0,
    kFilerOpenAsked = 1,
    kFilerBrowsing = 2,
    kFilerChosen = 3,
    kFilerCancelled = 4,
};

enum ReplayFilerAction : int32_t { kFilerActionNone = 0, kFilerActionDecide = 1, kFilerActionCancel = 2 };

constexpr int32_t kFilerVisibleRows = 24;
constexpr const char* kFilerParentName = "..";

// The list's icons: 32 x 24 cells, column 0 for entries that can be chosen
// and 1 for replays of another version; row 0 "..", 1 a folder, 2 a file.
constexpr const char* kFilerIconSheet = "grpdat/System/replay_filer_icon";
constexpr int32_t kFilerIconW = 32, kFilerIconH = 24;
constexpr int32_t kFilerIconColumns = 2, kFilerIconRows = 3;
// The panel's character pictures come from the replay list's sheet of
// faces; the face table keeps a texture cell per character number.
constexpr int32_t kFilerFaceTableSize = 100;

struct ReplayFileEntry {
    bool folder = false;
    int32_t status = kEntryUnchecked;
    std::string name;      // as on disk (UTF-8)
    std::string fullPath;  // game path: the folder's path, "/", the name
    std::string shownName; // the name in the font's code page
    std::shared_ptr<const ReplayFileHeader> header;  // status 1, once read
};

// What the panel shows of the selected entry: code 0 for a replay with its
// header words, -1 another version, -2 an unreadable file, -3 a folder that
// is gone, -4 a parent folder that is gone, -5 a damaged replay.
struct ReplayInfoPanel {
    int32_t code = 0;
    bool replay = false;  // code 0 of a replay file: the header words below hold
    int32_t cpu[2] = {};
    int32_t chara[2] = {};
    uint32_t colour[2] = {};
    int32_t winner = 0;
    int32_t roundsNeeded = 0;
    int32_t timeKind = 0;
    int32_t damageLevel = 0;
    uint16_t date[6] = {};
};

class CReplayFilerLayer {
public:
    CReplayFilerLayer();
    virtual ~CReplayFilerLayer();
    CReplayFilerLayer(const CReplayFilerLayer&) = delete;
    CReplayFilerLayer& operator=(const CReplayFilerLayer&) = delete;

    // The game's side: open (state 2, the worker scanning the current
    // folder), one frame of navigation, drawing, close (the worker joined,
    // everything released), and the entry under the cursor.
    void Open();
    void Update();
    void Draw();
    void Close();
    std::string SelectedPath() const;

    // Copies for the owner and tests.
    std::vector<ReplayFileEntry> Entries() const;
    bool Settled() const;  // the scan is done and every found item handled
    bool PanelValid() const;
    ReplayInfoPanel Panel() const;
    std::string Title() const;
    int32_t Cursor() const;
    int32_t TopRow() const { return topRow_; }
    int32_t Depth() const { return depth_; }

    int32_t state = kFilerIdle;
    int32_t layer = 0;
    std::string rootPath = ".";
    std::string currentPath = ".";
    int32_t direction = 0;  // numpad direction of this frame, 0 none
    int32_t action = kFilerActionNone;

private:
    enum WorkerState : int32_t { kWorkerPauseAsked = 0, kWorkerPaused = 1, kWorkerScan = 2, kWorkerProcess = 3 };

    void WorkerLoop();
    void Scan();
    bool ProcessOne();
    void LoadPanel();
    void PauseWorker();
    void Choose(ReplayFileEntry& entry);
    void EnterFolder(const ReplayFileEntry& entry);
    void DrawPanel(const ReplayInfoPanel& panel) const;
    void DrawFace(int32_t chara, uint32_t colour, int32_t x, int32_t y) const;
    const char* Text(ReplayFilerText row) const { return texts_.Get(uint32_t(row)); }
    void ReleasePictures();

    mutable std::mutex mutex_;
    std::vector<ReplayFileEntry> pendingFolders_;
    std::vector<ReplayFileEntry> pendingFiles_;
    std::vector<ReplayFileEntry> shown_;
    std::string title_;
    bool infoValid_ = false;
    ReplayInfoPanel panel_;
    int32_t redraw_ = 1;
    int32_t topRow_ = 0;
    int32_t depth_ = 0;
    std::vector<int32_t> cursors_;
    // The icon sheet and the faces; the face table holds, per character
    // number, the column of its face on the sheet (-1 none). Game thread only.
    DxTexHandle iconSheet_ = nullptr;
    DxTexHandle faceSheet_ = nullptr;
    std::vector<int32_t> faces_;
    CCsvTextData texts_;
    std::thread worker_;
    std::atomic<bool> run_{false};
    std::atomic<int32_t> workerState_{kWorkerPaused};
};

// A UTF-8 name in the Japanese code page of the font; a character the code
// page does not hold (or a byte that is not UTF-8) becomes '?'.
std::string ReplayFiler_FontName(const std::string& utf8);
