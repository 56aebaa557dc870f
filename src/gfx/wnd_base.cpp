/*
 * Routes a window's messages to a C++ object through a property on the window record. Attaching
 * stores the object there and puts the shared procedure in the slot; a sent message then goes from
 * the slot to the shared procedure, to the object's virtual handler and, by default, on to the
 * replaced procedure if one was kept. The destroy message ends the binding after the object has
 * answered it. Placement calls change the record first and then the real window, if the record
 * stands for it.
 */
#include "gfx/wnd_base.h"

#include "platform/gpu/window.h"

namespace {

constexpr const char* kObjectProperty = "CPP_CLASS";

CWndBase* ObjectOf(WndHandle window) {
    const auto found = window->properties.find(kObjectProperty);
    return found == window->properties.end() ? nullptr : static_cast<CWndBase*>(found->second);
}

void Unbind(WndHandle window, WndProc kept) {
    // With nothing kept, the shared procedure stays in the slot; once the property is gone it
    // gives its answers for a window without an object.
    if (kept) window->proc = kept;
    window->properties.erase(kObjectProperty);
}

void Place(WndHandle window) {
    if (window->platformWindow)
        GpuWindow_Place(GpuWindowMode::Windowed, window->x, window->y, window->width, window->height);
}

}  // namespace

WndHandle Wnd_MainWindow() {
    static WndRecord main;
    main.platformWindow = true;
    if (GpuWindow_Exists()) {
        GpuWindow_GetPosition(&main.x, &main.y);
        GpuWindow_DrawableSize(&main.width, &main.height);
    }
    return &main;
}

intptr_t Wnd_DefaultProc(WndHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

intptr_t Wnd_Send(WndHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return window && window->proc ? window->proc(window, message, wParam, lParam) : 0;
}

int CWndBase::Attach(WndHandle window) {
    if (!window) return 0;
    m_window = window;
    m_dialog = window->dialog;
    window->properties[kObjectProperty] = this;
    // The shared procedure must not be kept as the replaced one: the object would pass a message
    // back to it, and it would call the object again without end.
    if (window->proc != CWndBase_SharedProc) {
        m_keptProc = window->proc;
        window->proc = CWndBase_SharedProc;
    }
    return 1;
}

int CWndBase::Detach() {
    if (!m_window) return 0;
    Unbind(m_window, m_keptProc);
    m_keptProc = nullptr;
    return 1;
}

intptr_t CWndBase::WindowProc(WndHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (m_keptProc) return m_keptProc(window, message, wParam, lParam);
    return m_dialog ? 0 : Wnd_DefaultProc(window, message, wParam, lParam);
}

void CWndBase::MoveTo(int32_t x, int32_t y) {
    if (!m_window) return;
    m_window->x = x;
    m_window->y = y;
    Place(m_window);
}

void CWndBase::MoveBelow(WndHandle other, int32_t dy) {
    if (other) MoveTo(other->x, other->y + dy);
}

void CWndBase::SetStyle(uint32_t style) {
    if (m_window) m_window->style = style;
}

void CWndBase::Move(int32_t x, int32_t y, int32_t width, int32_t height, bool) {
    if (!m_window) return;
    m_window->x = x;
    m_window->y = y;
    m_window->width = width;
    m_window->height = height;
    Place(m_window);
}

intptr_t CWndBase_SharedProc(WndHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!window) return 0;
    CWndBase* object = ObjectOf(window);
    if (!object) {
        if (message == kWmCreate || message == kWmNcCreate) {
            const auto* params = reinterpret_cast<const WndCreateParams*>(lParam);
            // The cast from void* adjusts nothing, so the creator has to pass the address of the
            // CWndBase part of its object.
            object = params ? static_cast<CWndBase*>(params->createParam) : nullptr;
        } else if (message == kWmInitDialog) {
            object = reinterpret_cast<CWndBase*>(lParam);
        }
        if (!object) return window->dialog ? 0 : Wnd_DefaultProc(window, message, wParam, lParam);
        object->Attach(window);
    }
    const intptr_t result = object->WindowProc(window, message, wParam, lParam);
    // The object is used again after its handler returns, so the handler must not delete it.
    if (message == kWmDestroy && object->Window()) object->Detach();
    return result;
}
