/*
 * Checks how a CWndBase object takes over the messages of a window record and lets go of them
 * again. Wnd_Send runs the record's procedure; with an object bound, the shared procedure passes
 * the message to its WindowProc, and what Listener leaves goes on to the base and from there to
 * the replaced procedure, if there was one. Binding comes from Attach, or from the dialog's init
 * or the window's create message. The log of the old procedure is global, so a test must clear it
 * before comparing.
 */
#include "gfx/wnd_base.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> g_oldProcMessages;

// Its 7 differs from Listener's 42 and the default 0, so a result tells who answered.
intptr_t OldProc(WndHandle, uint32_t message, uintptr_t, intptr_t) {
    g_oldProcMessages.push_back(message);
    return 7;
}

// Answers 42 to message 0x400 and leaves the rest to the base.
class Listener : public CWndBase {
public:
    intptr_t WindowProc(WndHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        seen.push_back(message);
        if (message == 0x400) return 42;
        return CWndBase::WindowProc(window, message, wParam, lParam);
    }
    std::vector<uint32_t> seen;
};

TEST(WndBase, AttachReplacesTheProcedureAndDetachGivesItBack) {
    g_oldProcMessages.clear();
    WndRecord window;
    window.proc = OldProc;
    Listener listener;
    EXPECT_EQ(listener.Attach(nullptr), 0);
    EXPECT_EQ(listener.Detach(), 0);
    ASSERT_EQ(listener.Attach(&window), 1);
    EXPECT_EQ(window.proc, CWndBase_SharedProc);
    EXPECT_EQ(Wnd_Send(&window, 0x400, 0, 0), 42);
    // Other messages reach the replaced procedure.
    EXPECT_EQ(Wnd_Send(&window, 0x401, 0, 0), 7);
    // Message 0x400 is absent because Listener answered it without calling the base.
    EXPECT_EQ(g_oldProcMessages, std::vector<uint32_t>{0x401});
    EXPECT_EQ(listener.Detach(), 1);
    EXPECT_EQ(window.proc, OldProc);
    EXPECT_TRUE(window.properties.empty());
}

TEST(WndBase, AWindowThatAlreadyUsesTheSharedProcedureKeepsIt) {
    WndRecord window;
    window.proc = CWndBase_SharedProc;
    Listener listener;
    listener.Attach(&window);
    // Forwarding to a kept shared procedure would lead straight back to the same object.
    EXPECT_EQ(listener.KeptProc(), nullptr);
    listener.Detach();
    EXPECT_EQ(window.proc, CWndBase_SharedProc);
    // Without an object the shared procedure answers as the default does.
    EXPECT_EQ(Wnd_Send(&window, 0x400, 0, 0), 0);
}

TEST(WndBase, ADialogIsBoundOnInitDialogAndReleasedOnDestroy) {
    WndRecord dialog;
    dialog.dialog = true;
    dialog.proc = CWndBase_SharedProc;
    Listener listener;
    EXPECT_EQ(Wnd_Send(&dialog, 0x400, 0, 0), 0) << "nothing bound yet";
    Wnd_Send(&dialog, kWmInitDialog, 0, reinterpret_cast<intptr_t>(&listener));
    EXPECT_EQ(listener.Window(), &dialog);
    EXPECT_TRUE(listener.IsDialog());
    EXPECT_EQ(Wnd_Send(&dialog, 0x400, 0, 0), 42);
    EXPECT_EQ(Wnd_Send(&dialog, 0x401, 0, 0), 0);
    Wnd_Send(&dialog, kWmDestroy, 0, 0);
    EXPECT_TRUE(dialog.properties.empty());
    // The first 0x400 came before the binding and is missing, while the init and destroy messages
    // themselves both reach the object.
    EXPECT_EQ(listener.seen, (std::vector<uint32_t>{kWmInitDialog, 0x400, 0x401, kWmDestroy}));

    // A window gets its object from the create message.
    WndRecord window;
    window.proc = CWndBase_SharedProc;
    Listener created;
    // Here lParam points to a parameter block holding the object, not to the object itself as for
    // a dialog.
    WndCreateParams params{&created};
    Wnd_Send(&window, kWmNcCreate, 0, reinterpret_cast<intptr_t>(&params));
    EXPECT_EQ(created.Window(), &window);
}

TEST(WndBase, PlacementMovesTheRecord) {
    WndRecord anchor;
    anchor.x = 100;
    anchor.y = 50;
    WndRecord window;
    window.width = 300;
    window.height = 200;
    Listener listener;
    listener.Attach(&window);
    // The anchor gives x, and its y of 50 plus 30 gives 80.
    listener.MoveBelow(&anchor, 30);
    EXPECT_EQ(window.x, 100);
    EXPECT_EQ(window.y, 80);
    EXPECT_EQ(window.width, 300);
    listener.Move(1, 2, 3, 4, true);
    EXPECT_EQ(window.height, 4);
    listener.SetStyle(0x10000000u);
    EXPECT_EQ(window.style, 0x10000000u);
}

}  // namespace
