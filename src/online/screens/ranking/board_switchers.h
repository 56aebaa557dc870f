// The four changeable titles over the ranking and the replay board lists:
// the ranking's category (a sort name, with the "RankingWin_Index" window)
// and character filter (a name, with the "RankingWin_Sort" window and its
// L1/R1 hints), the replay board's sort (an icon, with "ReplayBoardWin_Sort")
// and character filter (a name, no window).
//
// A change slides the old title 20 pixels to one side while it fades out
// (7 steps) and slides the new one in from the other side as the fade turns
// back. A change asked while a slide runs waits for the title to settle.
//
// Sort titles (category and replay sort):
//   1 opening  2 idle  3 sliding out  4 sliding in  5 closing  6 closed
// Character filters, which can also stand empty (value -1):
//   1 opening  2 idle  3 sliding out  4 empty  5 sliding in  6 closing
//   7 closed
//
// Game thread only.
#pragma once
#include <cstdint>

#include "online/res/boards/board_list_screen.h"
#include "online/screens/boards/board_windows.h"
#include "online/ui/pos_movers.h"

// The slide and fade every title shares: requests, the shown value and the
// two movers.
class NetTitleSwitcherBase : public NetBoardSwitcher {
public:
    NetTitleSwitcherBase();
    void RequestChange(int32_t value, bool direction) override;
    void RequestClose() override { closeRequest = true; }
    int32_t State() const override { return state; }
    int32_t Value() const override { return value; }
    int32_t Alpha() const override { return int32_t(alpha.pos); }
    int32_t SlideOffset() const override { return int32_t(slide.pos); }

    int32_t state = 0;
    bool closeRequest = false;
    bool changeRequest = false;
    int32_t requested = 0;
    bool requestedDirection = false;
    bool direction = false;
    int32_t value = 0;
    CPowPosMover slide;
    CPowPosMover alpha;

protected:
    // Every field cleared and the movers back to rest.
    void ClearFields();
    // Shown at once with `shown`.
    void OpenFields(int32_t shown);
    void StartSlideOut();
    void StartSlideIn();
    // Both movers stepped; true once both have finished.
    bool StepMovers();
};

// The states of a sort title over its window, whichever window it is.
class NetSortTitleSwitcher : public NetTitleSwitcherBase {
public:
    void Update() override;

protected:
    // The window stepped, its fade state, and its close asked.
    virtual void StepWindow() = 0;
    virtual int32_t WindowState() const = 0;
    virtual void CloseWindow() = 0;

private:
    void BeginClose();
};

// The ranking's category title.
class NetSortSwitcher final : public NetSortTitleSwitcher {
public:
    void Open(int32_t shown) override;
    // The category's name centred over the list between its two arrows,
    // then the index window.
    void Draw() override;
    void Reset() override;
    const NetSharedPatternWindow* KeyGuide() const override { return nullptr; }

    NetPatternWindow window;

protected:
    void StepWindow() override { window.Update(); }
    int32_t WindowState() const override { return window.fade.state; }
    void CloseWindow() override { window.RequestClose(); }
};

// The replay board's sort title; the board screen draws its icon.
class NetIconSwitcher final : public NetSortTitleSwitcher {
public:
    void Open(int32_t shown) override;
    void Draw() override {}
    void Reset() override;
    const NetSharedPatternWindow* KeyGuide() const override { return &window; }

    NetSharedPatternWindow window{NetSortWindowKind::Replay};

protected:
    void StepWindow() override { window.Update(); }
    int32_t WindowState() const override { return window.fade.state; }
    void CloseWindow() override { window.RequestClose(); }
};

// The two character filters; the board screen draws their names. The
// ranking's has the sort window with the L1/R1 hints, the replay board's
// none.
class NetFilterSwitcher final : public NetTitleSwitcherBase {
public:
    explicit NetFilterSwitcher(bool withWindow) : hasWindow_(withWindow) {}
    void Open(int32_t shown) override;
    void Update() override;
    void Draw() override {}
    void Reset() override;
    // The window with its L1/R1 hints stands only under a filter's name:
    // none while the filter stands empty.
    const NetSharedPatternWindow* KeyGuide() const override {
        return hasWindow_ && value != -1 ? &window : nullptr;
    }

    CPowPosMover visibility;
    NetSharedPatternWindow window{NetSortWindowKind::Ranking};

private:
    bool WindowSettled() const;
    void BeginClose();
    bool hasWindow_;
};

// The category names over the ranking (ranking texts 106-112); any other
// category shows the first.
const char* NetSortSwitcher_SortName(int32_t category);
