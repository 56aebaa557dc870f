/*
 * Runs a message in one of two forms: a scene message dialog built anew for each request, or a
 * notice whose state machine slides it in, holds it and slides it out. Open picks the form by the
 * request's kind, and the other calls branch on that kept kind. Update must be called once a
 * frame, since it moves the form on and counts the frames Wait compares. An answered or finished
 * message stops being active but stays held until CloseNow, Clear or another Open drops it, so its
 * answer can still be read.
 */
#include "online/dialogs/compatible_dialog.h"

#include <algorithm>
#include <limits>

#include "online/ui/net_font.h"

namespace {

// Where the notice's lines slide from and how far in they come.
constexpr int32_t kScreenSideOffX = 1328;
constexpr int32_t kScreenSideMargin = 64;
constexpr int32_t kScreenSideFirstLineY = 50;
constexpr int32_t kScreenSideLineSpacing = 32;

enum ButtonKind : int32_t {
    kButtonsOk = 0,
    kButtonsCancel = 1,
    kButtonsYesNo = 2,
    kButtonsOkCancel = 3,
    kButtonsNoInput = 4,
    kButtonsManual = 5,
};

// A button kind outside 0-5 is treated like kind 4 and stays until it is closed.
int32_t HoldFramesOf(int32_t buttonKind) {
    switch (buttonKind) {
        case kButtonsOk:
        case kButtonsCancel:
        case kButtonsYesNo:
        case kButtonsOkCancel:
        case kButtonsManual:
            return kScreenSideHoldFrames;
        default:
            return kScreenSideUntilClosed;
    }
}

}  // namespace

// The layer is not touched; Open sets it for the next notice.
void CScreenSideDialog::Reset() {
    state = kScreenSideIdle;
    percent = 0;
    holdCounter = 0;
    holdFrames = 0;
    done = false;
    lines.clear();
    top = 0;
    mover.Reset();
}

void CScreenSideDialog::Open(int32_t topY, const std::vector<std::string>& texts, int32_t hold, int32_t drawLayer) {
    lines = texts;
    holdFrames = hold;
    layer = drawLayer;
    top = topY;
    mover.ResetAt(topY);
    StartFadeIn();
}

void CScreenSideDialog::StartFadeIn() {
    percent = 0;
    state = kScreenSideFadeIn;
}

// The count starts again here, so the hold is measured from full show and the frames of the slide
// are not part of it.
void CScreenSideDialog::Show() {
    holdCounter = 0;
    state = kScreenSideShown;
}

// The way out starts from full show whatever the percent was. Calling this again during the slide
// starts it over, which is why Wait calls StartClose only while closing is not set.
void CScreenSideDialog::StartFadeOut() {
    percent = 100;
    state = kScreenSideFadeOut;
}

void CScreenSideDialog::Finish() {
    done = true;
    state = kScreenSideDone;
}

void CScreenSideDialog::StepFadeIn() {
    percent += kScreenSideStep;
    if (percent >= 100) Show();
}

void CScreenSideDialog::StepHold() {
    // A negative hold leaves before counting, so just an outside StartFadeOut or Reset ends such a
    // notice.
    if (holdFrames < 0) return;
    if (++holdCounter >= holdFrames) StartFadeOut();
}

void CScreenSideDialog::StepFadeOut() {
    percent -= kScreenSideStep;
    if (percent > 0) return;
    percent = 0;
    Finish();
}

// With a hold of 90, updates 1-10 slide in, 11-100 hold and 101-110 slide out. The 110th finishes
// the notice but still answers true; the 111th answers false.
bool CScreenSideDialog::Update() {
    mover.Update();
    switch (state) {
        case kScreenSideIdle:
        case kScreenSideDone:
            return false;
        case kScreenSideFadeIn:
            StepFadeIn();
            break;
        case kScreenSideShown:
            StepHold();
            break;
        case kScreenSideFadeOut:
            StepFadeOut();
            break;
        default:
            break;
    }
    return true;
}

void CScreenSideDialog::Draw() const {
    // Relies on the order of the state numbers: slide in, shown and slide out are 1 to 3, with
    // idle and done outside them.
    if (state >= kScreenSideFadeIn && state <= kScreenSideFadeOut) DialogTextLines_Draw(*this);
}

int32_t DialogTextLines_Draw(const CScreenSideDialog& dialog) {
    int32_t widest = 0;
    for (const std::string& line : dialog.lines) widest = std::max(widest, NetFont_MeasureText(line.c_str()));
    // The product is taken before the division, so whole-number rounding costs less than a pixel.
    // With a widest line of 400, 50 per cent gives 1328 - 464 * 50 / 100 = 1096, and full show
    // gives 864, where the line ends at 1264.
    const int32_t x = kScreenSideOffX - (widest + kScreenSideMargin) * dialog.percent / 100;
    // The mover's value is used rather than top, so the lines follow the mover when it moves.
    int32_t y = dialog.mover.value + kScreenSideFirstLineY;
    for (const std::string& line : dialog.lines) {
        NetFont_DrawTaggedText(x, y, line.c_str(), dialog.layer + 1);
        y += kScreenSideLineSpacing;
    }
    return int32_t(dialog.lines.size());
}

// OK/cancel has no case of its own: kind 3 takes the default, as does a number outside the known
// kinds.
int32_t CompatibleDialog_SceneButtons(int32_t buttonKind) {
    switch (buttonKind) {
        case kButtonsOk: return kDlgButtonsOk;
        case kButtonsCancel: return kDlgButtonsNone;
        case kButtonsYesNo: return kDlgButtonsYesNo;
        case kButtonsNoInput: return kDlgButtonsNoInput;
        case kButtonsManual: return kDlgButtonsTimed;
        default: return kDlgButtonsAcceptCancel;
    }
}

void CCompatibleDialog::Open(const CompatibleDialogRequest& request) {
    kind = request.kind;
    buttonKind = request.buttonKind;
    active = true;
    frames = 0;
    if (kind == kCompatibleMessage) {
        OpenMessage(request);
    } else if (kind == kCompatibleScreenSide && !request.lines.empty()) {
        // A message dialog left from before would keep its input level with
        // nothing left to step or close it.
        messageDialog.reset();
        closing = false;
        screenSide.Open(request.top, request.lines, HoldFramesOf(buttonKind), request.layer);
    }
}

void CCompatibleDialog::OpenMessage(const CompatibleDialogRequest& request) {
    // The old dialog is destroyed before the new one is built, so two never exist at once.
    messageDialog.reset();
    screenSide.Reset();
    closing = false;
    messageDialog = std::make_unique<CSceneMessageDlg>();
    CSceneMessageDlg& d = *messageDialog;
    d.SetButtons(CompatibleDialog_SceneButtons(buttonKind), kDlgNoId);
    if (request.splitText) {
        if (!request.lines.empty()) d.SetMessage(request.lines.front().c_str());
    } else {
        for (const std::string& line : request.lines) d.AddMessageLine(line.c_str());
    }
    d.SetKeyGuide(request.keyText.c_str());
    d.SelectButtonById(request.defaultButtonId);
    d.SetInputPlayer(request.answeringPad == -1 ? 1 : 0, request.answeringPad);
    d.owner = 0;
    if (buttonKind == kButtonsNoInput || request.answeringPad < -1) d.acceptedPlayers = 0;
    d.layer = d.textLayer = request.layer;
    // A box the program closes stays however long it shows.
    if (buttonKind == kButtonsManual) d.holdFrames = std::numeric_limits<int32_t>::max();
    d.SetModalLayer(request.inputLevel);
    d.Open();
}

bool CCompatibleDialog::Update() {
    bool running = false;
    if (kind == kCompatibleMessage && messageDialog) {
        messageDialog->Update();
        ++frames;
        // A message runs until it has a result; from then on active is false, though the dialog
        // object is kept for IsAnsweredYes and Draw.
        running = messageDialog->result == kDlgResultNone;
    } else if (kind == kCompatibleScreenSide) {
        ++frames;
        running = screenSide.Update();
    }
    if (!running) active = false;
    return running;
}

// A notice always takes the close. A message counts as closing only once its dialog shows
// programClose or finished; until then closing stays false and Wait tries again on its next call.
bool CCompatibleDialog::StartClose() {
    if (kind == kCompatibleScreenSide) {
        screenSide.StartFadeOut();
        closing = true;
    } else if (kind == kCompatibleMessage && messageDialog) {
        messageDialog->Close(0);
        if (messageDialog->programClose || messageDialog->finished) closing = true;
    }
    return closing;
}

bool CCompatibleDialog::Closed() const {
    if (kind == kCompatibleScreenSide) return screenSide.done;
    return !messageDialog || messageDialog->finished;
}

// Does not step the message itself: without Update calls, frames never reaches minFrames. With
// minFrames 30, calls answer true below 30 frames; at 30 closing starts, and true goes on until
// the form reports its end.
bool CCompatibleDialog::Wait(int32_t minFrames) {
    if (!HoldsMessage()) {
        active = false;
        return false;
    }
    if (frames < minFrames) return true;
    if (!closing) StartClose();
    if (!Closed()) return true;
    CloseNow();
    active = false;
    return false;
}

// The kind and the frame count stay, but the answer goes with the dialog, so IsAnsweredYes must be
// asked before this.
void CCompatibleDialog::CloseNow() {
    messageDialog.reset();
    screenSide.Reset();
    closing = false;
}

void CCompatibleDialog::Clear() {
    CloseNow();
    kind = kCompatibleNone;
    buttonKind = 0;
    active = false;
    frames = 0;
}

void CCompatibleDialog::SetLayer(int32_t layer) {
    if (kind == kCompatibleScreenSide) screenSide.layer = layer;
    else if (kind == kCompatibleMessage && messageDialog) messageDialog->layer = messageDialog->textLayer = layer;
}

void CCompatibleDialog::Draw() const {
    if (kind == kCompatibleScreenSide) screenSide.Draw();
    else if (kind == kCompatibleMessage && messageDialog) messageDialog->Draw(-1);
}

bool CCompatibleDialog::IsAnsweredYes() const {
    return kind == kCompatibleMessage && messageDialog && messageDialog->result == kDlgResultAccepted;
}

// A notice counts only between its slides, and a message only once its fade has reached full
// alpha.
bool CCompatibleDialog::IsShown() const {
    if (!active) return false;
    if (kind == kCompatibleMessage) return messageDialog && messageDialog->alpha >= 1.0f;
    return kind == kCompatibleScreenSide && screenSide.state == kScreenSideShown;
}

bool CCompatibleDialog::HoldsMessage() const {
    if (kind == kCompatibleMessage) return messageDialog != nullptr;
    // A notice that has slid out is done, not idle, and so still held; Wait depends on this to
    // reach CloseNow and reset it.
    return kind == kCompatibleScreenSide && screenSide.state != kScreenSideIdle;
}
