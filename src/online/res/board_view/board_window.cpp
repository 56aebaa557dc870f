/*
 * Animates and draws the board's window, its two captions and its small texts. Open builds the
 * frame and starts the movers and captions, Update steps them and moves the state on when they
 * have settled, and StartClose runs the movers back. The draw calls share one layer base, so the
 * owner sets it before drawing. The text drawers change the shared font settings and put the style
 * or scale back before they return.
 */
#include "online/res/board_view/board_window.h"

#include "gfx/bm_font.h"
#include "online/res/resource_record.h"
#include "online/ui/net_font.h"
#include "online/ui/net_player_text.h"
#include "online/rows/value_cells.h"

namespace {

constexpr int32_t kKindOne = 1;
constexpr int32_t kKindTwo = 2;
constexpr int32_t kKindOneTitles = 41;
constexpr int32_t kKindTwoTitles = 46;
constexpr int32_t kOtherTitle = 44;
constexpr float kOpenCurve = 1.0f;
constexpr int32_t kGrowEnd = 100;
constexpr int32_t kAlphaEnd = 255;
constexpr int32_t kWindowCaptionLayer = 2;
constexpr int32_t kWindowTextLayer = 3;
constexpr int32_t kTitleStyle = 3;
constexpr int32_t kPageStyle = 1;
constexpr int32_t kPageWordRow = 57;
constexpr int32_t kOfRow = 63;
constexpr int32_t kPageEndRow = 64;
constexpr int32_t kNamePrefixRow = 104;

int32_t g_layerBase = 0;

std::string KeyText(int32_t row) {
    const char* text = g_NetMenuRes.Text(kNetKeyText, row);
    return text ? text : "";
}

bool GrowAt(const CPosMoverBase& mover, int32_t moverState) { return mover.state == moverState; }
// Either resting state counts for the fade; the direction is told by the grow mover, which must be
// at Arrived to end the opening and at Done to end the closing.
bool AlphaAtEnd(const CPosMoverBase& mover) {
    return mover.state == kPosMoverArrived || mover.state == kPosMoverDone;
}

}  // namespace

void NetBoardWindow_SetLayerBase(int32_t base) { g_layerBase = base; }
int32_t NetBoardWindow_LayerBase() { return g_layerBase; }

// A list adds 1 and the title flag adds 2 to the kind's base: kind 2 with a list only gives 47,
// with the flag only 48, with both 49.
int32_t NetBoardWindow_TitleIndex(bool first, int32_t kind, bool second) {
    if (kind != kKindOne && kind != kKindTwo) return kOtherTitle;
    const int32_t base = kind == kKindOne ? kKindOneTitles : kKindTwoTitles;
    // Neither, second only, first only, both.
    return base + (first ? (second ? 3 : 1) : (second ? 2 : 0));
}

std::string NetBoardWindow_TitleText(int32_t titleIndex, const std::string& prefix) {
    const std::string text = NetCaption_GetMessageText(titleIndex);
    return prefix.empty() ? text : prefix + " " + text;
}

// The page counts from 0 but is shown from 1: page 2 of 6 takes row 59, then "3", row 63, "6" and
// row 64. Only pages 0 to 5 have a word row of their own, since page 6 would land on the
// separator's row 63.
std::string NetBoardWindow_PageLine(int32_t page, int32_t count) {
    return KeyText(kPageWordRow + page) + std::to_string(page + 1) + KeyText(kOfRow) + std::to_string(count) +
           KeyText(kPageEndRow);
}

NetBoardWindow::NetBoardWindow() {
    grow.solve = true;
    alpha.solve = true;
}

void NetBoardWindow::Reset() {
    state = kNetBoardWindowIdle;
    grow.Reset();
    alpha.Reset();
    title.Reset();
    pageLine.Reset();
    frame.Release();
}

// Reset releases the old frame, so the build has to follow it.
void NetBoardWindow::Open() {
    Reset();
    frame.Build();
    Start();
}

void NetBoardWindow::Start() {
    grow.StartInt(0, kGrowEnd, kNetBoardOpenSteps, kOpenCurve);
    alpha.StartInt(0, kAlphaEnd, kNetBoardOpenSteps, kOpenCurve);
    const int32_t captions = g_layerBase + kWindowCaptionLayer;
    title.Show(kNetBoardTitleMessage, captions, true, kTitleStyle);
    pageLine.Show(kNetBoardPageMessage, captions, false, kPageStyle);
    pageLine.x = kNetBoardPageLineX;
    pageLine.y = kNetBoardPageLineY;
    state = kNetBoardWindowOpening;
}

void NetBoardWindow::Update() {
    // Outside opening and closing nothing advances, so the movers and captions rest while the
    // window is shown.
    if (state != kNetBoardWindowOpening && state != kNetBoardWindowClosing) return;
    grow.Update();
    alpha.Update();
    title.Update();
    pageLine.Update();
    // Tested after the updates above, so the frame in which the last part settles also changes the
    // state. The page line is stepped but not waited for.
    if (state == kNetBoardWindowOpening && GrowAt(grow, kPosMoverArrived) && AlphaAtEnd(alpha) &&
        title.state == kNetCaptionShown)
        state = kNetBoardWindowShown;
    else if (state == kNetBoardWindowClosing && GrowAt(grow, kPosMoverDone) && AlphaAtEnd(alpha) &&
             title.state == kNetCaptionClosed)
        state = kNetBoardWindowClosed;
}

void NetBoardWindow::StartClose() {
    grow.PlayBack();
    alpha.PlayBack();
    // Needed for the close to end: Update waits for this caption to report closed as well as for
    // both movers.
    title.Finish();
    state = kNetBoardWindowClosing;
}

void NetBoardWindow::DrawFrame() { frame.Draw(g_layerBase); }

void NetBoardWindow::DrawLines(int32_t titleIndex, int32_t page, int32_t count, const std::string& prefix) {
    // Text, message id and layer are set again on each draw, replacing the messages given in
    // Start, so a changed tab, prefix or layer base shows at once.
    title.text = NetBoardWindow_TitleText(titleIndex, prefix);
    title.messageId = 0;
    title.layer = g_layerBase + kWindowCaptionLayer;
    title.Draw();
    pageLine.text = NetBoardWindow_PageLine(page, count);
    pageLine.messageId = 0;
    pageLine.x = kNetBoardPageLineX;
    pageLine.y = kNetBoardPageLineY;
    pageLine.layer = g_layerBase + kWindowCaptionLayer;
    pageLine.Draw();
}

void NetBoardWindow::DrawResult(int32_t page, int32_t count, bool first, int32_t kind, bool second, bool withLines,
                                const std::string& prefix) {
    DrawFrame();
    if (withLines) DrawLines(NetBoardWindow_TitleIndex(first, kind, second), page, count, prefix);
}

void NetBoardWindow_DrawMessage(const char* text) {
    NetTextStyle style;
    style.SetDefaultHeight();
    style.SetAlignValue(kNetAlignCentre);
    style.Apply();
    // Null is drawn as an empty text, which lets the ranking message pass its table row on
    // unchecked.
    NetFont_DrawTextCentred(kNetBoardMessageX, kNetBoardMessageY, text ? text : "", g_layerBase + kWindowCaptionLayer);
    style.Restore();
}

void NetBoardWindow_DrawRankingMessage(int32_t row) {
    NetBoardWindow_DrawMessage(g_NetMenuRes.Text(kNetRankingText, row));
}

void NetBoardWindow_DrawNameRight(const std::string& name) {
    // Leaves before the style is applied, so there is nothing to restore.
    if (name.empty()) return;
    const char* prefix = g_NetMenuRes.Text(kNetRankingText, kNamePrefixRow);
    NetTextStyle style;
    style.SetDefaultHeight();
    style.SetColourValue(kNetBoardNameColour);
    style.SetFontValue(NetLangFontCell_Font());
    style.Apply();
    const int32_t layer = g_layerBase + kWindowTextLayer;
    // The name is drawn first because its width places the prefix: a name 200 wide puts the
    // prefix's right edge at 880. The inner scope ends literal mode right after the name, so the
    // prefix from the text table is drawn with the earlier switches.
    const int32_t nameWidth = [&] {
        NetBoardLiteralTexts literal;
        return NetFont_DrawTextRight(kNetBoardNameRight, kNetBoardNameY, name.c_str(), layer);
    }();
    NetFont_DrawTextRight(kNetBoardNameRight - nameWidth, kNetBoardNameY, prefix ? prefix : "", layer);
    style.Restore();
}

void NetBoardWindow_DrawPlayerId(const NetPlayerIdRef& id) {
    // 18 pixels high, and cut short before the profile picture to its right.
    NetFont_SetFont(BMFont_SlotForJapanese18());
    NetFont_SetDrawSize(kNetBoardIdHeight);
    // The id gets 230 - 113 = 117 pixels of width.
    NetMenu_DrawPlayerIdTextWithin(kNetBoardIdX, kNetBoardIdY, id, 0xFFFFFFFFu, g_layerBase + kWindowTextLayer,
                                   kNetBoardIdRight - kNetBoardIdX);
    NetFont_SetScale(100, 100);
}

// The old switches are saved in the initialiser, before the body turns literal mode on; the other
// way round the destructor would restore the literal state. Nested objects unwind correctly, as
// each puts back what it found.
NetBoardLiteralTexts::NetBoardLiteralTexts() : kept_(NetFont_LiteralSwitches()) { NetFont_SetLiteralMode(true); }
NetBoardLiteralTexts::~NetBoardLiteralTexts() { NetFont_SetLiteralSwitches(kept_); }
