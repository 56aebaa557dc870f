// The debug view switches: integer words that turn the battle's debug
// displays on and off and steer the shell's debug console and debug window.
// They persist in ".\winsave\ViewSetDlg.ini", section "Data", one key per
// switch. One binding table ties each switch to its settings-page control
// and its ini key, so the same table drives loading, saving and the page.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

enum class DebugViewControlKind : int32_t {
    Button,  // a check box: the switch is 0 or 1
    Radio,   // one button of a radio group: the switch is the group's index
};

struct DebugViewBinding {
    DebugViewControlKind kind = DebugViewControlKind::Button;
    // For the first button of a radio group, the number of buttons in it.
    int32_t groupSize = 0;
    int32_t controlId = 0;
    const char* key = "";
    int32_t* value = nullptr;
    // Nonzero: takes no part in loading and saving.
    int32_t skip = 0;
};

struct DebugViewSettings {
    int32_t reserved[2] = {};
    int32_t m_bViewDebugWord = 0;
    int32_t m_bPcStatus2 = 0;
    int32_t m_bViewCharaVector = 0;
    int32_t m_bViewCameraPos = 0;
    int32_t m_bViewConsole = 0;
    int32_t m_bViewMouseGrid = 0;
    int32_t m_bViewDebugWindow = 0;
    int32_t m_bViewCommandKeyBuf = 0;
    int32_t m_bViewStopList = 0;
    int32_t m_bViewTUG = 0;
    int32_t m_bIfConsoleView = 0;
    int32_t m_bViewAppTimer = 0;
    int32_t m_bViewMemory = 0;
    int32_t m_bViewRoundInfo = 0;
    int32_t m_bViewBoundBar = 0;
    int32_t m_bViewUseSkill = 0;
    int32_t m_bViewDamSkill = 0;
    int32_t m_bViewCOM = 0;
    int32_t m_bViewPointInfo = 0;
    int32_t m_bViewReplayInfo = 0;
    // Two switches stored under one key, "m_bSkiilLogCheck".
    int32_t m_bSkiilLogCheck = 0;
    int32_t m_bSkiilLogCheck2 = 0;
    int32_t m_bForceComboPointMin = 0;
    int32_t m_iViewObject = 0;
    int32_t m_iViewKordex = 0;
    int32_t m_iViewCharaStatus = 0;
    int32_t m_iBg99Color = 0;
    int32_t m_iChuteType = 1;
    int32_t m_bFreePlay = 0;
    int32_t m_bCardAdvertise = 0;
    int32_t m_bAcCloseTime = 0;

    std::vector<DebugViewBinding> bindings;
};

extern DebugViewSettings g_DebugView;
// The hit-box view mode as the battle's announcement overlays read it.
extern int32_t g_BtlAnnounceDisplayWord;

// The settings file, in the user folder.
constexpr const char* kDebugViewFile = ".\\winsave\\ViewSetDlg.ini";
constexpr const char* kDebugViewSection = "Data";
// The page's check box that asks Apply to clear the console.
constexpr int32_t kDebugViewClearConsoleControl = 1014;

// Empties the table, puts every switch at its start value (m_iChuteType 1,
// the others 0) and adds the 45 bindings in order.
void DebugView_BuildBindings();
void DebugView_FreeBindings();
// Reads every switch from the file (a missing key gives 0, a radio group is
// read once by its first button); a missing file changes nothing.
void DebugView_Load();
// Writes every switch, a radio group once, as " %d".
void DebugView_Save();

// The state of the settings page's controls: check boxes and radio buttons
// by control id, 1 checked.
struct DebugViewControls {
    std::vector<std::pair<int32_t, int32_t>> checked;
    int32_t Get(int32_t id) const;
    void Set(int32_t id, int32_t value);
};
// Check boxes from their switches, each radio group from its index (an
// index outside its group marks no button).
void DebugView_WriteControls(DebugViewControls* controls);
// The switches from the controls: check boxes as 0/1, a group as the index
// of its checked button (unchanged when none is checked).
void DebugView_ReadControls(const DebugViewControls& controls);

// Copies the hit-box view mode to the overlays, shows or hides the debug
// console by m_bViewConsole (and, from the settings page with its box 1014
// checked, clears it), and shows or hides the debug window.
void DebugView_Apply(const DebugViewControls* page);
// Load, then Apply without the page: what the main window does on creation.
void DebugView_LoadAndApply();
// The page's OK: read the controls, apply and save.
void DebugView_Accept(const DebugViewControls& controls);

// The debug console stands for a text console beside the game: its text
// goes to stderr. It exists only when a developer asks for it.
struct DebugConsole {
    bool exists = false;
    bool shown = false;
    // Times the console was cleared (tests and the debug text read it).
    int32_t clears = 0;
};
extern DebugConsole g_DebugConsole;
// The debug window's shown state (a developer overlay of the main window).
extern int32_t g_DebugWindowShown;
