// The in-scene modal message dialog: a few lines of text, up to two buttons,
// an 8-frame fade in and out, and input only while it is the topmost modal
// dialog.
//
// One dialog serves every caller; where callers name an operation
// differently, this is how each reads:
// - Result: 0 while undecided; 1 when declined, cancelled or closed by the
//   program; otherwise the id of the chosen button. Every button set puts id
//   2 on its accepting button, so "2 = accepted" holds for all of them.
//   Buttons added without an id answer 2 + their index.
// - Button kinds (SetButtons): 0 ACCEPT (id 2) and CANCEL (id 1) from system
//   words 2 and 3; 1 words 4 (id 2) and 23 (id 1); 2 one button, word 35
//   (id 2); 3 no buttons, decide or cancel closes; 4 no buttons and no input
//   (closed by the program); 5 no buttons, closes itself after holdFrames.
//   SetButtons resets the state and the result; its second value is the id
//   of the button the cursor starts on (-1: the first).
// - SetMessage(text, flag) appends the text split at CR LF (a lone LF also
//   breaks), so a text without breaks adds one line per call; AddMessageLine
//   appends one line without splitting. AddButton appends a button item.
// - Open keeps the result; Close(0) fades out and answers 1 when done,
//   Close(1) ends at once with 1.
// - Draw(layer): -1 draws at the dialog's own layers.
// - Finished: `finished` and phase kDlgPhaseDone are set together once the
//   fade-out ends; `visible` drops then.
//
// Modal stack: a dialog with a modal layer above 0 holds that level on the
// input-lock list (at most 64, the highest is topmost) from SetModalLayer
// until Reset or destruction, and reads the pads at that level, so only the
// topmost dialog hears them and everything beneath reads nothing.
#pragma once
#include <cstdint>
#include <string>

#include "scene/scene_dlg_item.h"

class CSceneDlgBase {
public:
    virtual ~CSceneDlgBase() = default;
    virtual void Update() = 0;
    virtual void Draw(int32_t layer = -1) = 0;
};

enum SceneDlgPhase : int32_t {
    kDlgPhaseIdle = 0,
    kDlgPhaseFadeIn = 1,
    kDlgPhaseInput = 2,
    kDlgPhaseFadeOut = 3,
    kDlgPhaseDone = 4,
};

enum SceneDlgResult : int32_t {
    kDlgResultNone = 0,
    kDlgResultDeclined = 1,
    kDlgResultAccepted = 2,
};

enum SceneDlgButtonKind : int32_t {
    kDlgButtonsAcceptCancel = 0,
    kDlgButtonsYesNo = 1,
    kDlgButtonsOk = 2,
    kDlgButtonsNone = 3,
    kDlgButtonsNoInput = 4,
    kDlgButtonsTimed = 5,
};

constexpr int32_t kDlgFadeFrames = 8;
constexpr int32_t kDlgNoId = -1;
constexpr int32_t kDlgNoModalLayer = -1;
constexpr int32_t kDlgDefaultPosition = 999;  // centred on the screen
constexpr uint32_t kDlgAllPlayers = 0xF;
constexpr int32_t kDlgKeyGuideSize = 256;

class CSceneMessageDlg : public CSceneDlgBase {
public:
    CSceneMessageDlg();
    ~CSceneMessageDlg() override;
    CSceneMessageDlg(const CSceneMessageDlg&) = delete;
    CSceneMessageDlg& operator=(const CSceneMessageDlg&) = delete;

    void SetButtons(int32_t buttonKind, int32_t defaultId = kDlgNoId);
    void AddButton(const char* text, int32_t id = kDlgNoId);
    void AddMessageLine(const char* text);
    void SetMessage(const char* text, int32_t flag = 0);
    void SelectButtonById(int32_t id);
    // all: every player; otherwise only `player`.
    void SetInputPlayer(int32_t all, int32_t player);
    // Empty or null: the default guide. Cut to 255 bytes.
    void SetKeyGuide(const char* text);
    // Holds `layer` on the modal stack when above 0 and none is held yet.
    void SetModalLayer(int32_t layer);
    void Open();
    void Update() override;
    void Draw(int32_t layer = -1) override;
    void Close(int32_t immediate = 0);
    // Clears lines and buttons and leaves the modal stack.
    void Reset();
    // True while this dialog may read input (no higher modal level held).
    bool IsTopmost() const;
    int32_t ButtonCount() const { return buttons.Count(); }

    int32_t kind = kDlgButtonsOk;
    std::vector<std::string> lines;
    SceneDlgItemList buttons;
    char keyGuide[kDlgKeyGuideSize] = {};
    int32_t selected = 0;
    int32_t owner = 0;
    uint32_t acceptedPlayers = 1;
    // The frame's layer and the texts' layer (0: the frame's).
    int32_t layer = 0;
    int32_t textLayer = 0;
    int32_t modalLayer = kDlgNoModalLayer;
    int32_t phase = kDlgPhaseIdle;
    int32_t frame = 0;
    int32_t visible = 0;
    float alpha = 0.0f;
    int32_t result = kDlgResultNone;
    int32_t programClose = 0;
    uint32_t flags = 0;
    int32_t finished = 0;
    int32_t holdFrames = 0;
    int32_t x = kDlgDefaultPosition;
    int32_t y = kDlgDefaultPosition;
    int32_t hasChoice = 0;
    int32_t defaultButton = kDlgNoId;
    int32_t cursorType = 0;
    // Frames since the dialog opened, for the cursor's pulse.
    int32_t pulse = 0;

private:
    void StepInput();
    void Finish(int32_t answer);
    void LeaveModalStack();
};
