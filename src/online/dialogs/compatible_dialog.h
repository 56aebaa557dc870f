// The two forms the online menus show a message in, behind one interface:
// - the message form: a modal scene message dialog with its buttons, for
//   questions and errors (scene/scene_message_dlg.h);
// - the screen-side form: a few text lines that slide in from the right edge
//   of the screen, stay for a while (or until closed) and slide out again,
//   for notices that need no answer.
// The network common dialog holds one CCompatibleDialog; the online screens
// step and draw it through the common dialog, and draw their own screen-side
// notices with DialogTextLines_Draw.
//
// Button kinds are the common dialog's types: 0 OK, 1 cancel only, 2 yes/no,
// 3 OK/cancel, 4 no buttons and no input, 5 closed by the program. In the
// screen-side form they only choose how long a notice stays: 90 frames at
// full show, or until it is closed for kind 4.
//
// Game thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/ui/pos_movers.h"
#include "scene/scene_message_dlg.h"

enum ScreenSideState : int32_t {
    kScreenSideIdle = 0,
    kScreenSideFadeIn = 1,
    kScreenSideShown = 2,
    kScreenSideFadeOut = 3,
    kScreenSideDone = 4,
};

// Frames a screen-side notice stays at full show; kScreenSideUntilClosed
// keeps it until it is closed.
constexpr int32_t kScreenSideHoldFrames = 90;
constexpr int32_t kScreenSideUntilClosed = -1;
// The slide runs 10 per cent a frame.
constexpr int32_t kScreenSideStep = 10;

class CScreenSideDialog {
public:
    CScreenSideDialog() { Reset(); }
    virtual ~CScreenSideDialog() = default;

    void Reset();
    void Open(int32_t topY, const std::vector<std::string>& texts, int32_t hold, int32_t drawLayer);
    // One frame of the slide and the hold; true while the notice shows
    // (states 1 to 3).
    bool Update();
    void Draw() const;

    void StartFadeIn();
    void Show();
    void StartFadeOut();
    void Finish();

    int32_t state = kScreenSideIdle;
    int32_t percent = 0;
    int32_t holdCounter = 0;
    int32_t holdFrames = 0;
    bool done = false;
    int32_t layer = 0;
    std::vector<std::string> lines;
    int32_t top = 0;
    // Its value is the top y the lines are drawn from.
    CDestinationMover mover;

private:
    void StepFadeIn();
    void StepHold();
    void StepFadeOut();
};

// Draws a notice's lines with the current online text style: right-aligned
// on the widest line, sliding in from x 1328 (off the screen) until the
// widest line ends at 1264 at full show; line i at y top + 50 + 32 i, one
// layer above the notice's. Answers the number of lines.
int32_t DialogTextLines_Draw(const CScreenSideDialog& dialog);

enum CompatibleDialogKind : int32_t {
    kCompatibleNone = -1,
    kCompatibleMessage = 0,
    kCompatibleScreenSide = 1,
};

// The scene dialog's button set of a button kind.
int32_t CompatibleDialog_SceneButtons(int32_t buttonKind);

struct CompatibleDialogRequest {
    int32_t kind = kCompatibleMessage;
    int32_t buttonKind = 0;
    // The screen-side form's top y.
    int32_t top = 0;
    std::vector<std::string> lines;
    // The message form: the one text is split into lines at its line breaks.
    bool splitText = false;
    std::string keyText;
    int32_t defaultButtonId = kDlgNoId;
    // Whose pad answers the message form: a pad 0-3, -1 every pad, below -1
    // none (button kind 4 takes no input either way).
    int32_t answeringPad = -1;
    // The input level the message form holds while it shows (none at 0 or
    // below).
    int32_t inputLevel = kDlgNoModalLayer;
    int32_t layer = 0;
};

class CCompatibleDialog {
public:
    CCompatibleDialog() = default;
    virtual ~CCompatibleDialog() = default;
    CCompatibleDialog(const CCompatibleDialog&) = delete;
    CCompatibleDialog& operator=(const CCompatibleDialog&) = delete;

    // A message of either form; a message form replaces the one still held.
    // A screen-side request without lines opens nothing.
    void Open(const CompatibleDialogRequest& request);
    // One frame; true while the message waits for its answer or the notice
    // shows. Once nothing runs any more the dialog is no longer active.
    bool Update();
    // Starts closing: a notice slides out, a message dialog fades out as
    // closed by the program. Answers whether closing started.
    bool StartClose();
    // For messages that need no answer: true until minFrames frames were
    // stepped, then it starts closing and stays true until the message is
    // gone; then it is dropped and false answered.
    bool Wait(int32_t minFrames);
    // The message dialog deleted, the notice reset, closing cleared.
    void CloseNow();
    // Back to nothing open (kind -1, no message, not active).
    void Clear();
    void SetLayer(int32_t layer);
    void Draw() const;

    // The message dialog's answer was its second (yes) button.
    bool IsAnsweredYes() const;
    // Active and fully shown.
    bool IsShown() const;
    // A message dialog or a notice is held.
    bool HoldsMessage() const;
    CSceneMessageDlg* MessageDialog() const { return messageDialog.get(); }

    int32_t kind = kCompatibleNone;
    int32_t buttonKind = 0;
    CScreenSideDialog screenSide;
    bool active = false;
    bool closing = false;
    int32_t frames = 0;

private:
    void OpenMessage(const CompatibleDialogRequest& request);
    bool Closed() const;

    std::unique_ptr<CSceneMessageDlg> messageDialog;
};
