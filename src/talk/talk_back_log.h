// The talk's back log: every page a talk has finished, with its speaker and
// voice, shown full-screen over the scene when the player asks. The player
// moves a selection frame entry by entry (the log scrolls to keep it in
// view) and hears the selected entry's voice again with decide.
//
// Entries lie on content rows of the line height: a name row, the page's
// text rows and a gap row. Only the entries in view are rendered into the
// log's page, each with one of 16 name plates; an entry that finds no free
// plate shows its text without its name.
//
// States: 0 closed, 1 opening, 2 open, 3 closing, 4 closed again (the engine
// then resumes the talk).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/dx_texture.h"
#include "gfx/message_texture.h"
#include "talk/talk_keys.h"
#include "talk/talk_message_draw.h"
#include "talk/talk_simple_text.h"
#include "talk/talk_sound_player.h"

class TalkEngineOps;

constexpr int32_t kBackLogMaxEntries = 1024;
constexpr int32_t kBackLogPlates = 16;
constexpr int32_t kBackLogTextMax = 1024;
constexpr int32_t kBackLogLayer = 799;

// The voice a page started ("@VOICE_PLAY@"), kept with its entry.
struct TalkVoiceRecord {
    bool has = false;
    int32_t channel = 0;
    std::string file;
    int32_t level = 100;
};

struct TalkBackLogEntry {
    std::string speaker;
    std::string text;
    std::vector<int32_t> widths;
    bool rendered = false;
    int32_t plate = -1;
    int32_t firstRow = 0;
    TalkVoiceRecord voice;

    int32_t Lines() const { return int32_t(widths.size()); }
    // The first content row and the height of the selection frame, in rows.
    int32_t TopRow() const { return speaker.empty() ? firstRow + 1 : firstRow; }
    int32_t RowHeight() const { return Lines() + (speaker.empty() ? 0 : 1); }
};

class CTalkBackLog {
public:
    enum State : int32_t { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3, kClosedAgain = 4 };

    CTalkBackLog();
    void Reset();
    void Clear();
    // The page and plates made, the engine kept for the entries' layout.
    void Init(TalkEngineOps* owner, int32_t languageWord);
    void SetPendingSpeaker(const char* name) { pendingSpeaker = name ? name : ""; }
    // A finished page: its laid-out text, the widths of its lines and its
    // voice. A page without lines is not added.
    void AddPage(const std::string& text, const std::vector<int32_t>& lineWidths, const TalkVoiceRecord& voice);
    void Open();
    // After a device reset: new sheets for the page and the plates, and the
    // rows in view drawn again while the log is open.
    void Restore();
    // 0 once the log has closed again, else 1. instant: selection moves
    // without their 3-frame animation.
    int32_t Step(TalkKeyRecord& keys, bool instant);
    // caption: the log's caption bar text; picture: the title bar, voice
    // mark and frame sheet.
    void Draw(const char* caption, DxTexHandle picture);

    // Scroll limits and the entries in view (content rows of lineHeight).
    int32_t ContentHeight() const;
    int32_t LowestScroll() const;
    int32_t HighestScroll() const;
    int32_t EntryAtRow(int32_t row) const;

    int32_t state = kClosed;
    int32_t scroll = 0;
    int32_t selected = 0;
    int32_t previous = 0;
    int32_t moveFrames = 0;
    int32_t frameTop = 0;
    int32_t frameHeight = 0;
    std::vector<TalkBackLogEntry> entries;
    CMessageTexture page;
    int32_t firstVisible = 0;
    int32_t lastVisible = 0;
    CTalkCharaName plates[kBackLogPlates];
    bool plateInUse[kBackLogPlates] = {};
    int32_t rowOffset = 0;
    std::string pendingSpeaker;
    int32_t dim = 0;
    int32_t alpha = 0;
    int32_t holdUp = 0;
    int32_t holdDown = 0;
    int32_t lineHeight = 0;
    int32_t pulse = 0;
    CTalkSoundVoice voices[3];

private:
    void StepSelection(TalkKeyRecord& keys, bool instant);
    void Follow();
    void RenderRange();
    void RenderEntry(int32_t index);
    void Unrender(int32_t index);
    void RebuildWidths();
    void StopVoices();

    TalkEngineOps* owner_ = nullptr;
    int32_t languageWord_ = 0;
    CD3DXTalkMessageDraw layout_;
};
