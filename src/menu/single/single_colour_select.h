// The single-player menu's colour select: the player picks the grid
// character's colour before choosing a mode. The list holds colours 0-9 and
// the custom colours 42-46 always, and 10-41 when the side's play record has
// unlocked them for the character (presets only as far as the fighter has
// palettes). Right and left move one place, down and
// up ten, wrapping round the list; decide keeps the colour (an unavailable
// colour becomes 0), and decide with START held also stores it as the
// character's favourite colour, as the hint band promises; cancel puts back
// the colour the window opened with.
//
// The preview of the character in the chosen colour is loaded by
// ColourPreviewThread: the thread reads the character's data and palettes
// (files only), the game thread makes the textures. Each side's preview
// record carries its own state word (0 idle, 1 loading, 2 loaded): the
// thread takes only an idle record with a character, the game thread reads
// the data only once it sees 2. The same thread watches the grid cursor for
// the menu: it copies the cursor index to the seen index and raises the
// settled flag when two reads agree, so a decide on the grid is taken only
// once the preview has caught up with the cursor.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "menu/single/single_result_record.h"
#include "sprite/chara_data_set.h"

constexpr int32_t kSingleColourOpenSteps = 8;
constexpr int32_t kSingleColourBandLayer = 550;
constexpr int32_t kSingleColourHintLayer = 551;
constexpr int32_t kSingleColourPreviewLayer = 1110;

enum SinglePreviewState : int32_t {
    kSinglePreviewIdle = 0,
    kSinglePreviewLoading = 1,
    kSinglePreviewLoaded = 2,
};

// The colours a side may take for a character, ascending (the random
// character 99 takes 0-9). Presets stop at the palettes the fighter has
// (CharaSel_ColourCount, 10 until its palettes were read).
std::vector<int32_t> SingleColour_List(const SingleResultRecord& record, int32_t chara);
// An unavailable colour becomes 0.
int32_t SingleColour_Clean(const SingleResultRecord& record, int32_t chara, int32_t colour);

struct SinglePreviewRecord {
    std::atomic<int32_t> state{kSinglePreviewIdle};
    // Written by the game thread only while the record is not loading.
    std::atomic<int32_t> chara{-1};
    // Game thread only.
    int32_t colour = -1;
    int32_t builtColour = -1;
    bool textures = false;
    float fade = 0.0f;
    CCharaDataSet set;
};

// What the menu and the preview thread share.
struct SingleMenuShared {
    std::atomic<int32_t> cursorIndex{-1};
    std::atomic<int32_t> seenIndex{-1};
    std::atomic<int32_t> cursorSettled{0};
    SinglePreviewRecord previews[2];
};

class ColourPreviewThread {
public:
    ~ColourPreviewThread();
    void Start(SingleMenuShared* shared);
    // Clears the run flag and joins.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // One pass of the thread's loop: the cursor handshake, then the previews
    // that wait for a load. Tests call it by hand instead of starting the
    // thread.
    static void RunOnce(SingleMenuShared& shared);
    // Blocks until the thread has made one whole pass after this call.
    void WaitPass();

private:
    void Loop();

    SingleMenuShared* shared_ = nullptr;
    std::atomic<bool> run_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t passes_ = 0;
    std::thread thread_;
};

class SingleColourSelect {
public:
    // Opens the window for the side's character; the side's colour has been
    // set to the favourite already.
    void Open(int32_t side, int32_t chara, SingleMenuShared& shared);
    // Once a frame in the colour select; true once the window closed.
    bool Step(int32_t side, SingleMenuShared& shared);
    // Every frame: the window's opening and closing, the previews' textures.
    void StepVisuals(SingleMenuShared& shared);
    void Draw(int32_t side, SingleMenuShared& shared, const char* hint) const;
    // Frees the previews (the thread has been joined).
    void Release(SingleMenuShared& shared);

    int32_t Chara() const { return chara_; }
    int32_t ColourAtOpen() const { return colourAtOpen_; }
    int32_t WindowState() const { return windowState_; }

private:
    int32_t chara_ = -1;
    int32_t colourAtOpen_ = 0;
    int32_t windowState_ = 0;  // 0 closed, 1-8 opening, 255 closing
    int32_t openSteps_ = 0;
    bool active_ = false;
};

// The preview of a side: asks for the character (loaded by the thread) and
// shows it in the colour.
void SinglePreview_Request(SinglePreviewRecord& record, int32_t chara, int32_t colour);
