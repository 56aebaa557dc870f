// The game's order fits the tables its subsystems hand over, and keeps the
// turns that depend on each other.
#include "game/game_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
// Where a subsystem acts in a phase's list (-1 when it does not).
int Turn(const ShellHookList& list, const char* name) {
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const ShellHooks* h) { return std::string(h->name) == name; });
    return it == list.end() ? -1 : int(it - list.begin());
}

TEST(GameOrder, InstallsWithEverySubsystemListedWhereItActs) {
    EXPECT_EQ(Shell_SetHooks(Game_ShellOrder()), "");
    Shell_ClearHooks();
}

TEST(GameOrder, TurnsThatDependOnEachOtherStayInOrder) {
    const ShellOrder& order = Game_ShellOrder();
    const struct {
        const char* phase;
        const ShellHookList& list;
        const char* first;
        const char* then;
    } cases[] = {
        // The movie player goes before the boot stops the sound under it.
        {"release", order.releaseGlobalResources, "sound", "boot"},
        // The front end hands the boot its menu services (the boot sequence
        // the wake-up starts) before the boot loads.
        {"load", order.loadGlobalResources, "menu", "boot"},
        // The title's script goes before the boot releases the scene VM.
        {"release", order.releaseGlobalResources, "menu", "boot"},
        // The pattern drawer's hooks are back in place before the list is flushed.
        {"flush", order.flushScreen, "sprite", "gfx"},
        // The cell cache is aged after the frame's temporaries went, and is
        // emptied only once the device came back (a failed reset keeps it).
        {"frame releases", order.frameReleases, "gfx", "sprite"},
        {"reset", order.resetDevice, "gfx", "sprite"},
    };
    for (const auto& c : cases) {
        ASSERT_GE(Turn(c.list, c.first), 0) << c.phase;
        EXPECT_LT(Turn(c.list, c.first), Turn(c.list, c.then)) << c.phase;
    }
}
}  // namespace
