// The online screens' guide caption: one line at the foot of the screen, on
// the guide bar, telling the player what the screen expects, with an
// optional second line that slides up above it. A screen owns one caption,
// shows a message by number, changes or chains messages and closes it.
//
// Message texts are rows of the online key table (key.csv): ids 0-3 are
// rows 0-3, 4-40 rows 5-41, 41-55 rows 47-61, 56-65 rows 63-72 and 66-69
// rows 82, 79, 87 and 88; any other id has no text. Nine messages (15, 17,
// 20, 27, 29, 31, 33, 59, 64) are built of their row, the five-level
// network setting as a number and the next id's row. A text wider than the
// screen scrolls sideways like a marquee (scene/sys_text_layout.h).
//
// States, advanced once a frame by Update:
//   0 idle
//   1 opening   the fade (one frame) and the second line's slide   -> 2
//   2 shown     shownFrames counts; a queued message closes it    -> 3
//   3 closing   the fade and the slide back                       -> 4, or
//               the queued message opens                          -> 1
//   4 closed    Reopen                                            -> 1
// Nothing is drawn while closing or closed: Finish clears `shown`.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/ui/caption_slide.h"
#include "online/ui/pos_movers.h"

enum NetCaptionState : int32_t {
    kNetCaptionIdle = 0,
    kNetCaptionOpening = 1,
    kNetCaptionShown = 2,
    kNetCaptionClosing = 3,
    kNetCaptionClosed = 4,
};

constexpr int32_t kNetCaptionMessages = 70;
constexpr int32_t kNetCaptionAnchorX = 1280;
constexpr int32_t kNetCaptionY = 692;
constexpr int32_t kNetCaptionValues = 16;
// ShowTexts' layer.
constexpr int32_t kNetCaptionTextsLayer = 210;

// The message's key-table row, or -1 outside 0-69.
int32_t NetCaption_MessageRow(int32_t messageId);
bool NetCaption_IsComposite(int32_t messageId);
// The plain text of a message (its row alone); empty for a missing row or
// an id outside 0-69.
std::string NetCaption_GetMessageText(int32_t messageId);

struct NetCaption {
    NetCaption();
    ~NetCaption();
    NetCaption(const NetCaption&) = delete;
    NetCaption& operator=(const NetCaption&) = delete;

    // Fields to their start values; the texts stay.
    void Clear();
    // Clear, an empty text, the fade and the slide reset (subText stays).
    void Reset();
    // Each ignored while shown. Show: the message on the layer, boxed (on the
    // guide bar) or as free text, style 0-3 (see Draw). ShowWithSlide: style
    // 3, boxed, with the second line (subText, empty after the show).
    // ShowTexts: both texts, style 0, layer 210, boxed, with the second line.
    // ShowText: a text, style 3, layer 0, boxed, no second line.
    void Show(int32_t id, int32_t onLayer, bool onBar, int32_t withStyle);
    void ShowWithSlide(int32_t id, int32_t onLayer);
    void ShowTexts(const char* first, const char* second);
    void ShowText(const char* first);
    // While shown: another message on the guide bar, style 3, at once.
    void ChangeMessage(int32_t id, int32_t onLayer);
    // The message the next update in state 2 closes this one for.
    void QueueNext(int32_t id);
    void SetHidden(bool flag);
    // Opens a closing or closed caption again; false (only `hidden`
    // cleared) otherwise.
    bool Reopen();
    // While shown: the fade and the slide turn back, closing.
    void Finish();
    void Update();
    // Update until shown, or until closed (at most 65,535 updates).
    void RunToShown();
    void RunToClosed();
    void Draw();
    // The width of the built text of a composite message (0 for others).
    void MeasureText();
    // The built text of a composite message; empty for every other one.
    std::string FormatText() const;
    // The online top layer, for a caption on the guide bar.
    void ApplyTopLayer() const;
    void PushValue(int32_t value);
    void ClearValues();

    int32_t state = kNetCaptionIdle;
    int32_t style = 0;
    int32_t messageId = 1;
    int32_t compositeWidth = 0;
    std::string text;
    std::string subText;
    int32_t nextMessageId = 1;
    bool chainNext = false;
    bool hidden = false;
    bool hasSubText = false;
    int32_t layer = 0;
    bool boxed = true;
    int32_t x = 0;
    int32_t y = kNetCaptionY;
    // Times the opening and the closing; its value is the bar's anchor.
    CDestinationMover fade;
    bool shown = false;
    int32_t shownFrames = 0;
    // Up to 16 numbers an owner keeps here (its list of message ids).
    std::vector<int32_t> values;
    int32_t scaleX = 100;
    int32_t scaleY = 100;
    uint32_t colour = 0xFFFFFFFFu;
    // Null while the toolkit has no slide (caption_slide.h).
    std::unique_ptr<NetCaptionSlideBase> slide;

private:
    void StartShow(int32_t id, int32_t onLayer, bool onBar, int32_t withStyle);
    void StartSlide();
    void StepSlide();
    // The slide's state as the caption reads it: without a slide the second
    // line is where it goes at once.
    bool SlideAt(int32_t slideState) const;
    int32_t SlideOffset() const;
    const char* CurrentText(std::string& built) const;
    void DrawOnBar(const char* line);
    void DrawFree(const char* line);
};
