/*
 * Runs a guide caption as a small state machine: a show call sets the content and starts the fade,
 * Update moves the state on, and Draw puts the text out while `shown` is set. The show calls go
 * through StartShow, which empties both texts, so a caller's own texts and the second line are set
 * after it. CurrentText picks the line to draw from the caption's own text, a built text or a
 * table row. The fade starts and ends at the same x, so it acts as a timer rather than a movement.
 */
#include "online/res/caption.h"

#include <algorithm>

#include "gfx/bm_font.h"
#include "menu/system_setting_record.h"
#include "online/res/frame_drawers.h"
#include "online/res/resource_record.h"
#include "online/ui/net_font.h"
#include "scene/sys_text_layout.h"
#include "scene/sys_window.h"
#include "systext/tagged_text.h"

namespace {
constexpr int32_t kFadeFrames = 1;
constexpr int32_t kRunLimit = 65535;
constexpr int32_t kTopLayerAtLeast = 20;
constexpr int32_t kTopLayerAbove = 2;
constexpr int32_t kSubTextLayerAbove = 1;
constexpr int32_t kTextLayerAbove = 3;
constexpr int32_t kSubTextX = 70;
constexpr int32_t kSubTextY = 644;
constexpr int32_t kBarFont = 3;
constexpr int32_t kFreeFont = 0;
// Each of these also uses the text of the id after it: 15 ends with the row of id 16, and 64 with
// that of id 65.
constexpr int32_t kCompositeIds[] = {15, 17, 20, 27, 29, 31, 33, 59, 64};

// The caption's texts are measured and drawn at their own size.
constexpr int32_t kFullScale = 100;

// Turns a bad id or a missing text into an empty string, so callers can build a std::string from
// it without a null check.
const char* Row(int32_t messageId) {
    const int32_t row = NetCaption_MessageRow(messageId);
    const char* text = row >= 0 ? g_NetMenuRes.Text(kNetKeyText, row) : nullptr;
    return text ? text : "";
}

// Font 3 when it is loaded, else font 0.
int32_t BarFont() {
    const CBMFont* font = BMFont_Get(kBarFont);
    return font && font->loaded ? kBarFont : 0;
}
}  // namespace

// The row numbers jump between the ranges: id 40 gives row 41, but id 41 gives row 47. The range
// check at the top also keeps the last lookup within its four entries: id 67 reads entry 1, row
// 79.
int32_t NetCaption_MessageRow(int32_t messageId) {
    if (messageId < 0 || messageId >= kNetCaptionMessages) return -1;
    if (messageId <= 3) return messageId;
    if (messageId <= 40) return messageId + 1;
    if (messageId <= 55) return messageId + 6;
    if (messageId <= 65) return messageId + 7;
    constexpr int32_t kLastRows[] = {82, 79, 87, 88};
    return kLastRows[messageId - 66];
}

bool NetCaption_IsComposite(int32_t messageId) {
    return std::find(std::begin(kCompositeIds), std::end(kCompositeIds), messageId) != std::end(kCompositeIds);
}

std::string NetCaption_GetMessageText(int32_t messageId) { return Row(messageId); }

NetCaption::NetCaption() : slide(NetCaptionSlide_Make()) { Clear(); }

NetCaption::~NetCaption() {
    if (slide) slide->Clear();
}

void NetCaption::Clear() {
    state = kNetCaptionIdle;
    style = 0;
    messageId = 1;
    compositeWidth = 0;
    nextMessageId = 1;
    chainNext = hidden = false;
    layer = 0;
    boxed = true;
    x = 0;
    y = kNetCaptionY;
    shown = false;
    shownFrames = 0;
    scaleX = scaleY = kFullScale;
    values.clear();
    colour = 0xFFFFFFFFu;
}

void NetCaption::Reset() {
    Clear();
    text.clear();
    fade.Reset();
    if (slide) slide->Clear();
}

// Does not look at `shown` itself; the callers do. The id is stored before MeasureText, which
// reads it to decide whether the message is composite.
void NetCaption::StartShow(int32_t id, int32_t onLayer, bool onBar, int32_t withStyle) {
    style = withStyle;
    messageId = id;
    MeasureText();
    text.clear();
    subText.clear();
    layer = onLayer;
    boxed = onBar;
    chainNext = hidden = hasSubText = false;
    shownFrames = 0;
    x = kNetCaptionAnchorX;
    fade.Start(kNetCaptionAnchorX, kNetCaptionAnchorX, kFadeFrames);
    state = kNetCaptionOpening;
    shown = true;
}

void NetCaption::StartSlide() {
    hasSubText = true;
    if (slide) slide->Open();
}

void NetCaption::Show(int32_t id, int32_t onLayer, bool onBar, int32_t withStyle) {
    if (!shown) StartShow(id, onLayer, onBar, withStyle);
}

void NetCaption::ShowWithSlide(int32_t id, int32_t onLayer) {
    if (shown) return;
    StartShow(id, onLayer, true, 3);
    StartSlide();
}

void NetCaption::ShowTexts(const char* first, const char* second) {
    if (shown) return;
    // Id 0 goes with texts given by the caller: it is not composite, and CurrentText draws nothing
    // for it when the text is empty.
    StartShow(0, kNetCaptionTextsLayer, true, 0);
    text = first ? first : "";
    subText = second ? second : "";
    StartSlide();
}

void NetCaption::ShowText(const char* first) {
    if (shown) return;
    StartShow(0, 0, true, 3);
    text = first ? first : "";
}

void NetCaption::ChangeMessage(int32_t id, int32_t onLayer) {
    if (!shown) return;
    messageId = id;
    // The width must follow the new id, because CurrentText uses it to choose between the built
    // text and the plain row. The fade and shownFrames run on undisturbed.
    MeasureText();
    layer = onLayer;
    boxed = true;
    style = 3;
}

void NetCaption::QueueNext(int32_t id) {
    nextMessageId = id;
    chainNext = true;
}

void NetCaption::SetHidden(bool flag) {
    // Setting the same flag again must not restart shownFrames, which the text layout reads.
    if (flag == hidden) return;
    hidden = flag;
    shownFrames = 0;
}

bool NetCaption::Reopen() {
    // Done before the state test, so the caption is unhidden even when the call returns false.
    SetHidden(false);
    if (shown || (state != kNetCaptionClosing && state != kNetCaptionClosed)) return false;
    shown = true;
    // Reopening while closing drops a queued message, which would otherwise open at the end of the
    // close.
    chainNext = false;
    fade.Start(kNetCaptionAnchorX, kNetCaptionAnchorX, kFadeFrames);
    if (hasSubText && slide) slide->Open();
    state = kNetCaptionOpening;
    return true;
}

void NetCaption::Finish() {
    if (!shown) return;
    fade.StartBack();
    if (hasSubText && slide) slide->RequestClose();
    shownFrames = 0;
    state = kNetCaptionClosing;
    shown = false;
}

void NetCaption::StepSlide() {
    if (hasSubText && slide) slide->Update();
}

// Counts as arrived when there is no second line or no slide, so that Update does not wait for a
// movement that will never happen.
bool NetCaption::SlideAt(int32_t slideState) const { return !hasSubText || !slide || slide->State() == slideState; }

int32_t NetCaption::SlideOffset() const { return slide ? slide->Offset() : 0; }

void NetCaption::Update() {
    switch (state) {
    case kNetCaptionOpening:
        StepSlide();
        fade.Update();
        if (fade.state == kDestinationArrived && SlideAt(kNetSlideOpen)) state = kNetCaptionShown;
        return;
    case kNetCaptionShown:
        // chainNext stays set through Finish, and the closing state reads it to open the next
        // message.
        if (chainNext) return Finish();
        StepSlide();
        ++shownFrames;
        return;
    case kNetCaptionClosing:
        StepSlide();
        fade.Update();
        if (fade.state != kDestinationBackAtStart || !SlideAt(kNetSlideClosed)) return;
        // Show is accepted here because Finish has cleared `shown`. StartShow then clears
        // chainNext, so one queued message opens once, and without a second line.
        if (chainNext)
            Show(nextMessageId, layer, boxed, style);
        else
            state = kNetCaptionClosed;
        return;
    default: return;
    }
}

// An idle or closed caption does not move under Update, so the limit is what ends the loop then.
void NetCaption::RunToShown() {
    for (int32_t i = 0; i < kRunLimit && state != kNetCaptionShown; ++i) Update();
}

// Call Finish first: a shown caption with nothing queued stays shown, and a queued message opens
// instead of reaching the closed state.
void NetCaption::RunToClosed() {
    for (int32_t i = 0; i < kRunLimit && state != kNetCaptionClosed; ++i) Update();
}

std::string NetCaption::FormatText() const {
    if (!NetCaption_IsComposite(messageId)) return {};
    const int32_t setting = SystemSetting_Live().Byte(kSetNetLevel);
    return std::string(Row(messageId)) + std::to_string(setting) + Row(messageId + 1);
}

void NetCaption::MeasureText() {
    const std::string built = FormatText();
    // Zero doubles as the mark for "not a built text" in CurrentText.
    compositeWidth = built.empty() ? 0 : SysText_MeasureTagged(built.c_str(), kFullScale, kFullScale, kFreeFont);
}

void NetCaption::ApplyTopLayer() const {
    // Layer 0 gives 20, the minimum, and layer 210 gives 212.
    if (boxed) NetCaption_TopLayerRef() = std::max(kTopLayerAtLeast, layer + kTopLayerAbove);
}

void NetCaption::PushValue(int32_t value) {
    // Values past the sixteenth are dropped silently.
    if (int32_t(values.size()) < kNetCaptionValues) values.push_back(value);
}

void NetCaption::ClearValues() { values.clear(); }

// The result may point into `built`, so the caller's string has to outlive its use. A built text
// is made anew on each call and so follows the live setting.
const char* NetCaption::CurrentText(std::string& built) const {
    if (!text.empty()) return text.c_str();
    if (messageId == 0) return "";
    if (compositeWidth != 0) {
        built = FormatText();
        return built.c_str();
    }
    return Row(messageId);
}

void NetCaption::DrawOnBar(const char* line) {
    const int32_t font = BarFont();
    // The bar text starts from the fade's value, while free text starts from `x`.
    int32_t left = fade.value;
    int32_t width = 0;
    const int32_t align = style == 1 ? kGuideAlignLeft : kGuideAlignRight;
    // The layout call can move `left` and fills in `width`; the result chooses between the whole
    // bar and a bar spanning just the text.
    if (SysText_LayoutGuide(&left, align, line, shownFrames, &width, kFullScale, kFullScale, font))
        NetMenu_DrawGuideBar(layer);
    else
        NetMenu_DrawGuideBarSpan(left, width, layer);
    SysText_DrawTaggedScaled(left, y, line, SysGlyph_GetTexture(), colour, layer + kTextLayerAbove, false,
                             kFullScale, kFullScale, font);
}

void NetCaption::DrawFree(const char* line) {
    const int32_t align = style == 2 ? kGuideAlignCentre : style == 3 ? kGuideAlignRight : kGuideAlignLeft;
    int32_t left = x;
    int32_t width = 0;
    SysText_LayoutGuide(&left, align, line, shownFrames, &width, scaleX, scaleY, kFreeFont);
    SysText_DrawTaggedAligned(left, y, line, SysGlyph_GetTexture(), colour, layer + kTextLayerAbove, false, scaleX,
                              scaleY, kFreeFont);
}

void NetCaption::Draw() {
    if (!shown) return;
    ApplyTopLayer();
    std::string built;
    const char* line = CurrentText(built);
    if (boxed && !hidden) DrawOnBar(line);
    // The second line ignores `hidden`, which takes away only the main line and its bar.
    if (boxed && hasSubText)
        NetFont_DrawTaggedText(kSubTextX, kSubTextY + SlideOffset(), subText.c_str(), layer + kSubTextLayerAbove);
    if (!boxed && !hidden) DrawFree(line);
}
