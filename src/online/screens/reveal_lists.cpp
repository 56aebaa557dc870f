/*
 * Moves and draws two kinds of menu list whose rows arrive staggered and fade away on closing. A
 * list's Update steps its rows, each row steps its delay, slide and alpha, and the list changes
 * state once its rows have reached the wanted state. Requests to nudge, fade or close are flags
 * that wait until the row or list is at rest, so they may be raised while things still move. Open
 * clears first, so a request raised before it is lost.
 */
#include "online/screens/reveal_lists.h"

#include <algorithm>

#include "gfx/bm_font.h"
#include "online/res/online_csv.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"
#include "shell/settings_file.h"

namespace {

constexpr int32_t kSlideIn = 30;
constexpr int32_t kRevealSteps = 4;
constexpr int32_t kNudgeDistance = 15;
constexpr int32_t kNudgeSteps = 5;
constexpr float kEvenCurve = 1.0f;
constexpr float kOpaque = 255.0f;
constexpr int32_t kRowStagger = 2;

constexpr int32_t kIconX = 130, kIconTop = 92, kIconPitch = 40;
// The text rows start below the header band's rules (y 88-95): the first
// row lines up with the settings panel's caption beside it.
constexpr int32_t kTextX = 54, kTextTop = 118, kTextPitch = 48;
constexpr int32_t kTextLayer = 103;
constexpr int32_t kDimmedIconKinds = 3;
constexpr uint32_t kDimmedIconColour = 0xFF646464u;
// Or-ed with an alpha shifted into the top byte: alpha 128 gives 0x80FFFFFF.
constexpr uint32_t kWhiteBelowAlpha = 0x00FFFFFFu;
constexpr int32_t kFullScale = 100;

// A forward run that has landed, or a run back that has ended.
bool Landed(const CPosMoverBase& mover) { return mover.state == kPosMoverArrived || mover.state == kPosMoverDone; }

// The count later bounds loops over the fixed row array with no further check, so it is held here:
// 12 becomes 8 and -1 becomes 0.
int32_t HeldCount(int32_t count) { return std::clamp(count, 0, kNetRevealRows); }

}  // namespace

// --- the rows' motion ---

void NetRevealMotion::Clear() {
    startDelay = delay = x = y = 0;
    slide.Reset();
    alpha.Reset();
}

void NetRevealMotion::Place(int32_t newStartDelay, int32_t atX, int32_t atY) {
    startDelay = newStartDelay;
    x = atX;
    y = atY;
}

void NetRevealMotion::Restart() {
    // The start delay is kept apart from the running countdown, so a row can be replayed without
    // being placed again.
    delay = startDelay;
    slide.StartInt(x - kSlideIn, x, kRevealSteps, kEvenCurve);
    alpha.Start(0.0f, kOpaque, kRevealSteps, kEvenCurve);
}

bool NetRevealMotion::StepIn() {
    // The movers stand still during the delay: row 3 has a delay of 6, so six calls end here and
    // the seventh makes the first step.
    if (delay > 0) {
        --delay;
        return false;
    }
    slide.Update();
    alpha.Update();
    return Landed(slide) && Landed(alpha);
}

// The slide is left alone, so the row fades where it stands. StartFade has to come first, as
// Landed also accepts an alpha that has merely arrived at full.
bool NetRevealMotion::StepFade() {
    alpha.Update();
    return Landed(alpha);
}

// Held to a byte because callers shift it left by 24: a value of 256 would lose its top bit and
// turn the row transparent.
uint32_t NetRevealMotion::Alpha() const { return uint32_t(std::clamp(int32_t(alpha.pos), 0, 255)); }

// --- icon rows ---

NetRevealListRow::NetRevealListRow() { Clear(); }

void NetRevealListRow::Clear() {
    state = kNetRevealRowIdle;
    iconKind = 0;
    fadeRequest = nudgeRequest = false;
    motion.Clear();
    nudge.Reset();
}

void NetRevealListRow::Open(int32_t newStartDelay, int32_t atX, int32_t atY, int32_t kind) {
    Clear();
    iconKind = kind;
    // Place goes between the other two calls: Clear zeroes the motion, and Restart reads the delay
    // and x set here.
    motion.Place(newStartDelay, atX, atY);
    Restart();
}

// Requests survive a restart, so a fade request still set takes effect as soon as the row is shown
// again.
void NetRevealListRow::Restart() {
    motion.Restart();
    state = kNetRevealRowAppearing;
}

void NetRevealListRow::StartNudge() {
    nudge.Start(0.0f, float(kNudgeDistance), kNudgeSteps, kEvenCurve);
    state = kNetRevealRowNudging;
}

void NetRevealListRow::StartNudgeBack() {
    nudge.PlayBack();
    state = kNetRevealRowNudgingBack;
}

void NetRevealListRow::StartFade() {
    motion.StartFade();
    state = kNetRevealRowFading;
}

void NetRevealListRow::Update() {
    switch (state) {
    case kNetRevealRowAppearing:
        if (motion.StepIn()) state = kNetRevealRowShown;
        break;
    case kNetRevealRowShown:
        // Requests are read at rest, here and in the nudged state, so one raised during a movement
        // waits for its end. A fade wins over a nudge when both are set.
        if (fadeRequest)
            StartFade();
        else if (nudgeRequest)
            StartNudge();
        break;
    case kNetRevealRowNudging:
        nudge.Update();
        if (nudge.AtRest()) state = kNetRevealRowNudged;
        break;
    // Fading from here leaves the nudge mover where it is, so the row fades out 15 pixels to the
    // right of its place.
    case kNetRevealRowNudged:
        // A row kept nudged stays so until it is let back or fades.
        if (fadeRequest)
            StartFade();
        else if (!nudgeRequest)
            StartNudgeBack();
        break;
    case kNetRevealRowNudgingBack:
        nudge.Update();
        if (nudge.AtRest()) state = kNetRevealRowShown;
        break;
    case kNetRevealRowFading:
        if (motion.StepFade()) state = kNetRevealRowGone;
        break;
    default: break;
    }
}

void NetRevealListRow::Draw(bool dim) const {
    // Relies on the order of the state values: 1 to 6 draw, idle (0) and gone (7) do not.
    if (state < kNetRevealRowAppearing || state > kNetRevealRowFading) return;
    // Dimmed, the first three kinds grey out fully, whatever their fade.
    const uint32_t colour = dim && iconKind >= 0 && iconKind < kDimmedIconKinds
                                ? kDimmedIconColour
                                : motion.Alpha() << 24 | kWhiteBelowAlpha;
    // The nudge is added to the slide: a row placed at x 130 and fully nudged draws at 145.
    NetMenu_DrawListBar(motion.SlideX() + int32_t(nudge.pos), motion.y, iconKind, colour);
}

// --- icon list ---

void NetRevealList::Open(int32_t newCount) {
    Clear();
    // Set after Clear, which zeroes the count, and before Fill, which reads it.
    count = HeldCount(newCount);
    Fill();
}

void NetRevealList::Fill() {
    // Row 2, for example, waits 4 frames and sits at y 92 + 80 = 172 with icon kind 2.
    for (int32_t i = 0; i < count; ++i) rows[size_t(i)].Open(kRowStagger * i, kIconX, kIconTop + kIconPitch * i, i);
    state = kNetRevealAppearing;
}

// True when each row in use is in either state; pass the same state twice to test for one. With a
// count of 0 it is true at once, so an empty list still passes through its states.
bool NetRevealList::AllRowsIn(int32_t a, int32_t b) const {
    return std::all_of(rows.begin(), rows.begin() + count,
                       [&](const NetRevealListRow& row) { return row.state == a || row.state == b; });
}

void NetRevealList::UpdateRows() {
    for (int32_t i = 0; i < count; ++i) rows[size_t(i)].Update();
}

void NetRevealList::Update() {
    switch (state) {
    case kNetRevealAppearing:
        UpdateRows();
        // Nudged counts as well, because an early row can finish appearing and be nudged while
        // later rows are still waiting.
        if (AllRowsIn(kNetRevealRowShown, kNetRevealRowNudged)) state = kNetRevealShown;
        break;
    case kNetRevealShown:
        UpdateRows();
        // Checked after the rows have stepped, so they see their fade requests on the next Update.
        if (closeRequest) CloseNow();
        break;
    case kNetRevealClosing:
        // Rows still appearing finish first; shown and nudged rows start
        // fading on their requests.
        UpdateRows();
        if (AllRowsIn(kNetRevealRowGone, kNetRevealRowGone)) state = kNetRevealClosed;
        break;
    default: break;
    }
}

void NetRevealList::Draw(bool dim) const {
    if (state < kNetRevealAppearing || state > kNetRevealClosing) return;
    for (int32_t i = 0; i < count; ++i) rows[size_t(i)].Draw(dim);
}

void NetRevealList::CloseNow() {
    // All eight rows are flagged, but those past the count are never stepped and so never fade.
    for (NetRevealListRow& row : rows) row.RequestFade();
    state = kNetRevealClosing;
}

// Nudges are not exclusive: setting one row leaves the others as they are, so the caller clears
// the row it moves away from.
void NetRevealList::SetNudge(int32_t row) {
    if (row >= 0 && row < kNetRevealRows) rows[size_t(row)].SetNudge();
}

void NetRevealList::ClearNudge(int32_t row) {
    if (row >= 0 && row < kNetRevealRows) rows[size_t(row)].ClearNudge();
}

void NetRevealList::Clear() {
    for (NetRevealListRow& row : rows) row.Clear();
    state = kNetRevealIdle;
    count = 0;
    closeRequest = false;
}

// --- text rows ---

NetRevealTextListRow::NetRevealTextListRow() { Clear(); }

void NetRevealTextListRow::Clear() {
    state = kNetRevealTextRowIdle;
    dim = 0;
    text[0] = '\0';
    fadeRequest = false;
    motion.Clear();
}

void NetRevealTextListRow::Open(int32_t newStartDelay, const char* newText, int32_t atX, int32_t atY) {
    Clear();
    // Cut at a whole character, so a double-byte one never loses its half.
    NetCsv_CopyCut(text, sizeof text, newText, g_DisplaySettings.Language);
    motion.Place(newStartDelay, atX, atY);
    Restart();
}

void NetRevealTextListRow::Restart() {
    motion.Restart();
    state = kNetRevealTextRowAppearing;
}

void NetRevealTextListRow::Update() {
    switch (state) {
    case kNetRevealTextRowAppearing:
        if (motion.StepIn()) state = kNetRevealTextRowShown;
        break;
    case kNetRevealTextRowShown:
        if (!fadeRequest) break;
        motion.StartFade();
        state = kNetRevealTextRowFading;
        break;
    case kNetRevealTextRowFading:
        if (motion.StepFade()) state = kNetRevealTextRowGone;
        break;
    default: break;
    }
}

void NetRevealTextListRow::Draw() const {
    if (state < kNetRevealTextRowAppearing || state > kNetRevealTextRowFading) return;
    CBMFont* font = NetFont_GetFont();
    if (!font) return;
    // Unlike a dimmed icon, a dimmed text still follows its fade: full alpha 255 becomes 127.
    const uint32_t a = dim ? motion.Alpha() / 2 : motion.Alpha();
    font->DrawString(nullptr, motion.SlideX(), motion.y, text, a << 24 | kWhiteBelowAlpha, kTextLayer);
}

// --- text list ---

int32_t NetRevealTextList::RowX() { return kTextX; }
int32_t NetRevealTextList::RowY(int32_t row) { return row * kTextPitch + kTextTop; }

void NetRevealTextList::Open(int32_t newCount, const char* const* texts) {
    Clear();
    Fill(newCount, texts);
}

void NetRevealTextList::Fill(int32_t newCount, const char* const* texts) {
    // Without a text array the list has no rows, yet it still appears, and the next Update finds
    // it shown.
    count = texts ? HeldCount(newCount) : 0;
    for (int32_t i = 0; i < count; ++i) {
        NetRevealTextListRow& row = rows[size_t(i)];
        row.Open(kRowStagger * i, texts[i], RowX(), RowY(i));
        row.dim = 0;
    }
    state = kNetRevealAppearing;
}

bool NetRevealTextList::AllRowsIn(int32_t rowState) const {
    return std::all_of(rows.begin(), rows.begin() + count,
                       [&](const NetRevealTextListRow& row) { return row.state == rowState; });
}

void NetRevealTextList::UpdateRows() {
    for (int32_t i = 0; i < count; ++i) rows[size_t(i)].Update();
}

void NetRevealTextList::Update() {
    switch (state) {
    case kNetRevealAppearing:
        UpdateRows();
        if (AllRowsIn(kNetRevealTextRowShown)) state = kNetRevealShown;
        break;
    // The rows are not stepped while the list is shown, so a fade request put on a single row
    // waits until the list closes.
    case kNetRevealShown: CloseIfRequested(); break;
    case kNetRevealClosing:
        UpdateRows();
        if (AllRowsIn(kNetRevealTextRowGone)) state = kNetRevealClosed;
        break;
    default: break;
    }
}

void NetRevealTextList::Draw() const {
    if (state < kNetRevealAppearing || state > kNetRevealClosing) return;
    CBMFont* font = NetFont_GetFont();
    // The scale belongs to the font object, not to the rows, so it is set before drawing.
    // Afterwards it is left at 100 rather than at its earlier value.
    if (font) font->userScaleX = font->userScaleY = kFullScale;
    for (int32_t i = 0; i < count; ++i) rows[size_t(i)].Draw();
    if (font) font->userScaleX = font->userScaleY = kFullScale;
}

// A row outside the count matches nothing and dims every row in use; UnselectAll is the way to
// have none dimmed.
void NetRevealTextList::Select(int32_t row) {
    for (int32_t i = 0; i < count; ++i) rows[size_t(i)].dim = i == row ? 0 : 1;
}

void NetRevealTextList::UnselectAll() {
    for (int32_t i = 0; i < count; ++i) rows[size_t(i)].dim = 0;
}

void NetRevealTextList::CloseNow() {
    for (NetRevealTextListRow& row : rows) row.RequestFade();
    state = kNetRevealClosing;
}

void NetRevealTextList::CloseIfRequested() {
    // Tests for exactly 1, so another non-zero value does not close the list.
    if (closeRequest == 1) CloseNow();
}

void NetRevealTextList::Clear() {
    for (NetRevealTextListRow& row : rows) row.Clear();
    state = kNetRevealIdle;
    closeRequest = 0;
    count = 0;
}
