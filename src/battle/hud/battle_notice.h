// Each side's notices on the battle HUD: a list of up to seven short text
// lines that slide in from the side's screen edge and age out after 90
// frames, fading message items, a hit label (counter hit, punish, TUG break)
// that plays once and a system window that opens and closes. The hits, the
// TUG judge and the scripts push lines and labels; the battle frame updates
// both sides in its update pass and the HUD draws them. The notices are
// battle state: the "Notices" block of the battle-state snapshot holds them,
// each side's notice followed by its combo counter (combo_display.h).
//
// Snapshot of one notice (big-endian words, floats by their bits): side, item count; last value, frame
// count, four extra words; the hit label's six words; the window's six
// words; per item its four words, its alpha and its text (length, bytes);
// the list's two words, then per line its four words and its text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DxDrawList;

constexpr int32_t kNoticeLines = 7;
constexpr int32_t kNoticeLineFrames = 90;   // a line's time on screen
constexpr int32_t kNoticeStepFrames = 6;    // each of its slides and fades
constexpr size_t kNoticeDrawStateBytes = 6144;

enum BtlNoticeLineState : int32_t {
    kNoticeLineFree = 0,
    kNoticeLineShown = 1,
    kNoticeLineOpening = 2,
    kNoticeLineMovingDown = 3,
    kNoticeLinePushedOut = 4,
    kNoticeLineClosing = 5,
};

// The hit label's kinds and the animations they turn on.
enum BtlHitNoticeKind : int32_t {
    kHitNoticeCounter = 1,     // "low_counter"
    kHitNoticePunish = 10,     // "punish"
    kHitNoticeTugBreak = 11,   // "tugbreak"
};

// The hit label and the system window share this shape: a run of named
// animations, each on or off, and the frames since the start.
struct BtlHudAnim {
    int32_t active = 0;
    int32_t side = 0;
    int32_t kind = 0;
    int32_t value = -1;
    int32_t frames = 0;
    int32_t reserved = 0;
    int32_t shown[3] = {};  // hit label: low_counter, punish, tugbreak; window: open, close
};

struct BtlNoticeItem {
    int32_t active = 0;
    int32_t reserved = 0;
    int32_t fadeState = -1;  // -1 fresh, 0 shown, 100 fading
    int32_t fadeCount = 0;
    float alpha = 0.0f;
    std::string text;
};

struct BtlNoticeLine {
    std::string text;
    int32_t state = kNoticeLineFree;
    int32_t counter = 0;  // frames left of the slide or fade
    int32_t age = 0;      // frames shown
    int32_t colorKind = 0;  // 1 purple bar, 2 dark red bar, other grey
};

struct BtlNoticeList {
    int32_t active = 0;
    int32_t holdWord = 0;  // 90 whenever a line is added
    BtlNoticeLine lines[kNoticeLines];
};

struct BtlNotice {
    int32_t side = 0;
    BtlHudAnim hitLabel;
    BtlHudAnim sysWindow;
    std::vector<BtlNoticeItem> items;
    BtlNoticeList list;
    int32_t lastValue = -1;
    int32_t frameCount = 0;
    int32_t extra[4] = {};
};

extern BtlNotice g_BtlNotices[2];

void BtlNotice_Init(BtlNotice& notice, int32_t side);
void BtlNotice_Reset(BtlNotice& notice);
// Pushes a line: the lines on screen move down one place, the seventh is
// pushed out, the new one opens at the top. A null text does nothing.
void BtlNotice_AddText(BtlNotice& notice, const char* text, int32_t colorKind);
void BtlNotice_Update(BtlNotice& notice);
// The lines on `layer`, then the hit label.
void BtlNotice_Draw(const BtlNotice& notice, DxDrawList* list, int32_t layer);
void BtlHitNotice_Start(BtlHudAnim& label, int32_t kind);
// The hit label's frame `frames` after its start: 0, 1, 2 (5 each), 100
// (61), 200, 201, 202 (4 each), then -1 (it has played). The notice draws
// the frame of every animation that is on from the combo pattern (cells
// "C_Counter_1p000", "C_Punish_2p100", "C_TugBreak_1p202", ...), placed at
// the side's screen edge (x 0 or 1280) at y 355 on layer 320.
int32_t BtlHitNotice_Frame(int32_t frames);
// Window kinds: 0 open, 1 open again from its start, 2 close.
void BtlHudAnim_StartWindow(BtlHudAnim& window, int32_t kind);
size_t BtlNotice_Serialize(const BtlNotice& notice, uint8_t* out, size_t room);
size_t BtlNotice_Deserialize(BtlNotice& notice, const uint8_t* in, size_t size);

// Both sides: the update pass's step of a side, the round's reset, the
// snapshot block, and the draw, which shows the state the previous draw
// captured so that update-only passes (rollback) change nothing on screen.
// A state too large for the 6144-byte capture is not captured: that draw
// shows the live state.
void BtlNotice_UpdateSide(int32_t side);
void BtlNotice_ResetAll();
size_t BtlNotices_Save(uint8_t* out, size_t room);
size_t BtlNotices_Load(const uint8_t* in, size_t size);
void BtlNotice_DrawAll(DxDrawList* list, int32_t layer);
// Whether the last draw could capture the state (false also before the
// first draw).
bool BtlNotice_LastDrawCaptured();

// The notice hooks the hits and scripts call (chara/natives/hud_natives.h),
// and the battle frame's notice step.
void BtlNotice_InstallServices();
