// Binding an object to a window so that the object's virtual WindowProc
// receives the window's messages. Windows here are records of our own: each
// has a procedure slot, a dialog flag and named properties, and one shared
// procedure dispatches to the object kept under the property "CPP_CLASS".
// The game's main window (the platform's SDL window) is one such record;
// moving it moves the real window. Nothing in the game creates an object of
// this class yet: it is the base for developer windows drawn over the game.
#pragma once
#include <cstdint>
#include <map>
#include <string>

// Messages the binding acts on.
enum WndMessage : uint32_t {
    kWmCreate = 0x0001,
    kWmDestroy = 0x0002,
    kWmNcCreate = 0x0081,
    kWmInitDialog = 0x0110,
};

struct WndRecord;
using WndHandle = WndRecord*;
using WndProc = intptr_t (*)(WndHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// What creating a window passes with its create messages.
struct WndCreateParams {
    void* createParam = nullptr;
};

struct WndRecord {
    bool dialog = false;
    // The window procedure, or for a dialog its dialog procedure.
    WndProc proc = nullptr;
    std::map<std::string, void*> properties;
    // Placement; the main window forwards it to the platform window.
    bool platformWindow = false;
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint32_t style = 0;
};

// The game's main window.
WndHandle Wnd_MainWindow();
// The procedure's answer when nothing else handles a message.
intptr_t Wnd_DefaultProc(WndHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Sends a message through the window's procedure (0 without one).
intptr_t Wnd_Send(WndHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

class CWndBase {
public:
    CWndBase() = default;
    virtual ~CWndBase() = default;
    CWndBase(const CWndBase&) = delete;
    CWndBase& operator=(const CWndBase&) = delete;

    // 0 for no window. Keeps the window, marks the object on it and, unless
    // the window already uses the shared procedure, puts the shared
    // procedure in and keeps the one it replaced.
    int Attach(WndHandle window);
    // 0 without a window. Gives the kept procedure back and unmarks the window.
    int Detach();
    // With a kept procedure, passes the message on; else 0 for a dialog and
    // the default answer for a window.
    virtual intptr_t WindowProc(WndHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    void MoveTo(int32_t x, int32_t y);
    // To the other window's left edge, dy below its top.
    void MoveBelow(WndHandle other, int32_t dy);
    void SetStyle(uint32_t style);
    void Move(int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);

    WndHandle Window() const { return m_window; }
    WndProc KeptProc() const { return m_keptProc; }
    bool IsDialog() const { return m_dialog; }

private:
    WndHandle m_window = nullptr;
    WndProc m_keptProc = nullptr;
    bool m_dialog = false;
};

// The shared procedure: finds the window's object (on a create or
// init-dialog message, from what the message carries), lets it answer, and
// unbinds it when the window is destroyed.
intptr_t CWndBase_SharedProc(WndHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
