// The Controller page (kind 3): the button assignment of up to two pads side
// by side. Each panel belongs to one pad and lists the twelve game buttons
// with the pad button each sits on, then a button test, a reset and an exit
// row. Decide on a row makes it wait for a button, and the next pad button
// pressed is assigned (the row that had it takes the row's old button), so
// back and decide stay free to leave and to choose; holding left or right
// for 16 frames clears the row.
// The panels' rows are the settings record's pad rows, written every frame.
//
// The options list opens it with the pad that chose it in panel A; the pad
// button screen (CPadSetCS) hosts the same page with its side's pad. Another
// pad joins the empty panel with its sub button; a panel leaves by its exit
// row, back or the sub button, and the page ends when both panels are empty.
//
// Panels work with button ids (the glyphs of the icon sheet), the record
// stores pad button numbers 0-11; button 8 (the sub button) is never
// assigned, and a stored 8 reads as none.
#pragma once
#include <cstdint>
#include <string>

#include "scene/option_page.h"
#include "scene/scene_menu_cursor.h"
#include "scene/sys_window_sheets.h"
#include "scene/ui_lerp_mover.h"

constexpr int32_t kControllerPanels = 2;
constexpr int32_t kControllerRows = 15;
constexpr int32_t kControllerButtonRows = 12;
constexpr int32_t kControllerTestRow = 12;
constexpr int32_t kControllerResetRow = 13;
constexpr int32_t kControllerExitRow = 14;
// Frames left or right is held before the row is cleared.
constexpr int32_t kControllerClearHold = 16;

enum ControllerTestState : int32_t {
    kControllerTestOff = 0,
    kControllerTestFadeIn = 1,
    kControllerTestOn = 10,
    kControllerTestFadeOut = 255,
};

// Stored button number (0-11) and button id (4-15) each way; -1 for none.
int32_t ControllerPage_IdOfButton(int32_t button);
int32_t ControllerPage_ButtonOfId(int32_t id);
// The ids of the factory layout (the settings record's default pad row) into
// ids[0..11]: what a panel's reset row restores.
void ControllerPage_FactoryIds(int32_t* ids);

struct ControllerPanel {
    int32_t pad = -1;
    int32_t row = kControllerExitRow;
    int32_t ids[kControllerRows] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    UiLerpMover focus;
    int32_t slide = 0;
    bool waiting = false;  // the row takes the next button pressed
    uint32_t testMask = 0;
    int32_t testState = kControllerTestOff;
    int32_t testAlpha = 0;
    SceneMenuCursor cursorAnim;
};

class COptionController : public COptionCSComponent {
public:
    COptionController();
    // Does nothing: each panel resets itself (its reset row).
    void ResetToDefaults() override {}
    void WriteSettings() override;
    void ReadSettings() override;
    void BuildItems() override;
    int32_t Update() override;
    void Draw() override;
    uint32_t GetValueColor(int32_t, int32_t, uint32_t defaultColor) override { return defaultColor; }

    const ControllerPanel& Panel(int32_t index) const { return panels[index]; }
    // Where panel `index` draws its title, in screen pixels.
    SysSheetRect TitleRect(int32_t index) const;

private:
    // One frame of a panel's input; -1 when the panel closes.
    int32_t PanelInput(ControllerPanel& panel);
    void Assign(ControllerPanel& panel, int32_t id);
    void ReadPanel(ControllerPanel& panel);
    void DrawPanel(const ControllerPanel& panel, int32_t index, int32_t panelX);
    static std::string PanelTitle(int32_t index);
    int32_t PanelX(int32_t index) const;

    ControllerPanel panels[kControllerPanels];
    float pulsePhase = 0.0f;
    int32_t pulseAlpha = 255;
};
