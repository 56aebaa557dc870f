// The option page: the framed window every settings page of the game is
// (the options scene's pages, the pad and keyboard screens' pages, the pause
// menu's sound page). It owns a vertical list of items, each a label with an
// optional list of choices that left and right step through, the help line
// of the item under the cursor, the opening and closing animation, the
// input every page shares and the drawing every page shares. A page class
// adds its items, its binding to the settings and its extras.
//
// Three labels of the option text table are special (option_text.h): row 0
// resets the page to its factory values, row 1 leaves the page, row 2 leaves
// the whole options. Only a present, non-empty row counts, so a page built
// from a missing table never takes an empty label for one of them.
//
// The owner creates a page (OptionPage_Create), gives it textures and a
// layer, calls BuildItems and StartOpen, then Update and Draw every frame.
// Update answers kOptionPageLeave (-1) or kOptionPageLeaveReload (-2, the
// language changed while the page was open) when the player leaves; the owner
// then calls StartClose, keeps calling Update and Draw until IsClosed, and
// destroys the page. Input is ignored while the window opens or closes.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/dx_texture.h"
#include "input/pad_state.h"
#include "scene/scene_menu_cursor.h"
#include "scene/ui_lerp_mover.h"

constexpr int32_t kOptionPageFadeSteps = 4;
// The open share of its window from which a page shows its rows.
constexpr float kOptionRowsShownRatio = 0.999f;
constexpr int32_t kOptionPageStay = 0;
constexpr int32_t kOptionPageLeave = -1;
constexpr int32_t kOptionPageLeaveReload = -2;

// Text capacities, terminator included: a longer text is cut at the last
// whole character that fits.
constexpr size_t kOptionLabelBytes = 64;
constexpr size_t kOptionHelpBytes = 512;

// Input modes: the menu owner's pad, or every pad (1, 3, and 2, which also
// picks the second help text of the Game and Sound pages' back item).
enum OptionInputMode : int32_t {
    kOptionInputOwner = 0,
    kOptionInputAny = 1,
    kOptionInputAnyAlt = 2,
    kOptionInputIdle = 3,
};

// What the pages leave the player to do on one line.
struct OptionItem {
    int32_t x = 0;
    int32_t y = 0;
    char label[kOptionLabelBytes] = {};
    char subLabel[kOptionLabelBytes] = {};
    char help[kOptionHelpBytes] = {};
    int32_t choice = 0;
    std::vector<const char*> choices;
    std::vector<int32_t> choiceValues;
    bool disabled = false;
};

// Colours the pages draw values in.
constexpr uint32_t kOptionColourNormal = 0xFFFFFFFFu;
constexpr uint32_t kOptionColourChanged = 0xFF64FFFFu;
constexpr uint32_t kOptionColourDisabled = 0xFF606060u;
// The warm band under the chosen row of the pad and keyboard pages (the
// skin's bar is the panels' own colour and would not show), without alpha.
constexpr uint32_t kOptionRowBandColour = 0xFFA040u;

class COptionCSComponent {
public:
    COptionCSComponent();
    virtual ~COptionCSComponent() = default;
    COptionCSComponent(const COptionCSComponent&) = delete;
    COptionCSComponent& operator=(const COptionCSComponent&) = delete;

    // Each bound item back to its factory value, then WriteSettings.
    virtual void ResetToDefaults() = 0;
    // Item choices into the settings.
    virtual void WriteSettings() = 0;
    // Item choices from the settings (SetChoice keeps each within its item).
    virtual void ReadSettings() = 0;
    // Items, title, heading and window, then ReadSettings.
    virtual void BuildItems() = 0;
    // Once a frame: kOptionPageStay, kOptionPageLeave or kOptionPageLeaveReload.
    virtual int32_t Update() = 0;
    virtual void Draw() = 0;
    // May take over up and down: true with result 1 counts as a cursor move.
    virtual bool OnDirection(int32_t direction, int32_t& result);
    // May take the frame's input: true with result 1 leaves with the decide
    // cue, with result 2 with the cancel cue.
    virtual bool OnPadInput(const PadState& pad, int32_t& result);
    virtual void OnCursorMoved(int32_t direction) { (void)direction; }
    // The colour of an item's choice text: the pages give the default colour
    // when the choice is the item's factory value, kOptionColourChanged
    // otherwise.
    virtual uint32_t GetValueColor(int32_t item, int32_t choice, uint32_t defaultColor) = 0;

    // Building items.
    void SetItemCount(int32_t count);
    void SetItem(int32_t index, const char* label, const char* help);
    void AddChoice(int32_t index, const char* text, int32_t value);
    void SetItemPos(int32_t index, int32_t y);
    void SetTitle(const char* title, const char* subtitle);
    void SetHeadingSprite(int32_t y);
    void SetWindow(int32_t height);

    // One item; 0 or null for an index outside the items. SetChoice keeps
    // the choice within the item's choices (0 for an item without any).
    int32_t GetChoice(int32_t index) const;
    void SetChoice(int32_t index, int32_t choice);
    int32_t GetChoiceCount(int32_t index) const;
    int32_t GetChoiceValue(int32_t index) const;
    const char* GetLabel(int32_t index) const;
    const char* GetSubLabel(int32_t index) const;
    const char* GetHelp(int32_t index) const;
    int32_t GetItemX(int32_t index) const;
    int32_t GetItemY(int32_t index) const;
    bool IsItemDisabled(int32_t index) const;
    void DisableItem(int32_t index, bool disabled = true);
    bool HasChoices(int32_t index) const { return GetChoiceCount(index) > 0; }
    int32_t GetItemCount() const { return int32_t(items.size()); }
    bool IsExitRequested() const { return exitRequested; }

    // Showing the page.
    void SetTextures(DxTexHandle menu, DxTexHandle icons, DxTexHandle heading);
    void SetLayer(int32_t value) { layer = value; }
    void SetIconTexture(DxTexHandle icons) { iconTexture = icons; }
    void StartOpen(int32_t frames, int32_t mode);
    void StartClose();
    bool IsAnimating() const { return animStep < animSteps; }
    bool IsClosed() const { return closing && !IsAnimating(); }
    void MoveFocus(int32_t frames);
    float GetOpenRatio() const;
    int32_t GetFadeAlpha() const;
    void DrawFade(int32_t alpha, int32_t fadeLayer) const;
    int32_t GetWindowBottom() const;

    // The shared per-frame input and drawing the pages' Update and Draw call.
    int32_t UpdateInput();
    void DrawPage();
    void DrawItemValue(int32_t rowY, int32_t index, int32_t drawLayer, float ratio, bool greyed);
    void DrawLabelPair(int32_t x, int32_t y, int32_t drawLayer, int32_t index);

    char title[kOptionLabelBytes] = {};
    char subtitle[kOptionLabelBytes] = {};
    int32_t headingSrcX = 0, headingSrcY = 0;
    std::vector<OptionItem> items;
    int32_t cursor = 0;
    UiLerpMover focusMover;
    float openRatio = 0.0f;
    float ratioFrom = 0.0f, ratioTo = 0.0f;
    int32_t animStep = 0, animSteps = 0;
    bool closing = false;
    int32_t centerX = 0, centerY = 0, width = 0, height = 0;
    int32_t choiceHalfWidth = 0;
    SceneMenuCursor cursorAnim;
    DxTexHandle menuTexture = nullptr;
    DxTexHandle iconTexture = nullptr;
    DxTexHandle headingTexture = nullptr;
    int32_t layer = 0;
    bool exitRequested = false;
    bool hasExitItem = false;
    int32_t inputMode = kOptionInputIdle;
    int32_t openLanguage = 0;
    // The pad a controller page edits (its owner sets it).
    int32_t targetPad = 0;

protected:
    // One frame of the opening or closing animation (nothing once it ended).
    void StepAnimation();
    OptionItem* Item(int32_t index);
    const OptionItem* Item(int32_t index) const;

private:
    void ReadPad(PadState& pad) const;
    bool MoveCursor(int32_t direction);
    void StepChoice(int32_t direction);
    int32_t Decide();
    int32_t LeaveResult(int32_t sameLanguageCue) const;
};

// What the pages ask of the game above the scene layer, handed over in one
// call by the menus when they start. Empty entries: a change marks nothing,
// and the menu owner is "no player" (an empty pad view).
struct OptionPageServices {
    // A value changed: the settings count as unsaved.
    void (*settingsChanged)() = nullptr;
    // The player who owns the menus (-1 none).
    int32_t (*menuOwnerPlayer)() = nullptr;
};
void OptionPage_SetServices(const OptionPageServices& services);
// Any change of an option value, through the table above.
void OptionPage_MarkSettingsChanged();

// Page kinds; the factory builds a page of a kind the menus registered.
enum OptionPageKind : int32_t {
    kOptionPageSystem = 0,
    kOptionPageSound = 1,
    kOptionPageDisplay = 2,
    kOptionPageController = 3,
    kOptionPageGame = 4,
    kOptionPageKeyboard = 5,
    kOptionPageKeyboardMenu = 6,
    kOptionPageReplay = 7,
    kOptionPageLicence = 8,
    kOptionPageLeaveOptions = 9,
    kOptionPageVersusPlayer = 10,
    kOptionPageVersusCpu = 11,
    kOptionPageWatch = 12,
    kOptionPageArcade = 13,
    kOptionPageSingle = 14,
    kOptionPageMessage = 15,
    kOptionPageKindCount = 16,
};
using OptionPageMaker = std::unique_ptr<COptionCSComponent> (*)();
// Registers the maker of a kind (null removes it); kinds outside the table
// are ignored.
void OptionPage_Register(int32_t kind, OptionPageMaker maker);
void OptionPage_UnregisterAll();
// A new page of the kind; null for a kind nobody registered.
std::unique_ptr<COptionCSComponent> OptionPage_Create(int32_t kind);
