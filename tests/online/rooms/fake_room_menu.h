// A stand-in for the room screens' menu: it opens, steps and answers as a
// test sets it, and counts what the room asks of it.
#pragma once

#include <cstdint>

#include "online/rooms/overlay_menu.h"

struct FakeMenu : NetRoomExtraMenu {
    bool IsOpen() const override { return open; }
    bool Locked() const override { return locked; }
    void Open() override { open = true; }
    void Close() override { open = false; }
    void Reset() override { open = false; }
    void Step() override { ++steps; }
    void Draw() override {}
    int32_t TakeResult() override {
        const int32_t r = result;
        result = kOverlayResultNone;
        return r;
    }
    uint64_t MemberShown() const override { return member; }
    void CloseMemberWindow() override { member = 0; }
    uint16_t DialogSerial() const override { return 0; }
    void SetPanels(int32_t, int32_t) override {}
    void ShowAllRows() override { ++rowsShown; }
    bool open = false, locked = false;
    int32_t steps = 0, rowsShown = 0;
    int32_t result = kOverlayResultNone;
    uint64_t member = 0;
};
