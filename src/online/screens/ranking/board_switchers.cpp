/*
 * Runs the titles over the board lists as state machines stepped once per Update. Requests only
 * set fields; Update takes them up when the current state allows it, slides the old value out,
 * swaps it and slides the new one in. The slide and alpha movers are shared by all titles, while
 * the filter adds a visibility mover for standing empty. Opening and closing last as long as the
 * title's window needs, not the fade. Open has to come first, since Update leaves state 0 and the
 * closed state alone.
 */
#include "online/screens/ranking/board_switchers.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "online/res/resource_record.h"
#include "online/ui/net_font.h"

namespace {

constexpr float kSlidePixels = 20.0f;
constexpr int32_t kSlideSteps = 7;
constexpr float kSlideCurve = 0.9f, kFadeCurve = 1.0f;

// The two sets of numbers differ from 4 on: 4 is sliding in for a sort title but empty for a
// filter, so a State() value has to be read by the title's type.
enum SortState : int32_t { kSortOpening = 1, kSortIdle, kSortOut, kSortIn, kSortClosing, kSortClosed };
enum FilterState : int32_t {
    kFilterOpening = 1,
    kFilterIdle,
    kFilterOut,
    kFilterEmpty,
    kFilterIn,
    kFilterClosing,
    kFilterClosed,
};

bool MoverDone(const CPosMoverBase& m) { return m.state == kPosMoverArrived || m.state == kPosMoverDone; }
// Open and closed both count as settled, so one test ends the opening as well as the closing
// state.
bool WindowSettled(int32_t s) { return s == kNetBoardFadeOpen || s == kNetBoardFadeClosed; }

// The category title: its name centred on x 640 at y 89 between the arrows
// of the icon sheet at (393, 83) and (855, 83).
constexpr int32_t kNameX = 640, kNameY = 89, kTitleLayer = 101;
constexpr int32_t kArrowSize = 32, kArrowY = 83, kLeftArrowX = 393, kRightArrowX = 855;
constexpr int32_t kLeftArrowU = 480, kRightArrowU = 512, kArrowV = 448;
constexpr uint32_t kDefaultText = 0xFFFFFFFFu, kDefaultEdge = 0xFF000000u;
constexpr int32_t kSortNameFirstRow = 106;

}  // namespace

NetTitleSwitcherBase::NetTitleSwitcherBase() { ClearFields(); }

void NetTitleSwitcherBase::ClearFields() {
    state = 0;
    closeRequest = changeRequest = false;
    requested = value = 0;
    requestedDirection = direction = false;
    slide.Reset();
    alpha.Reset();
}

void NetTitleSwitcherBase::OpenFields(int32_t shown) {
    ClearFields();
    value = shown;
    alpha.Start(255.0f, 255.0f, 1, kFadeCurve);
}

// There is one slot for a wish: a later call overwrites an earlier one that has not been taken up.
void NetTitleSwitcherBase::RequestChange(int32_t wanted, bool towards) {
    requested = wanted;
    requestedDirection = towards;
    changeRequest = true;
}

void NetTitleSwitcherBase::StartSlideOut() {
    // The side is copied here so that a request arriving during the slide cannot turn the second
    // half. With direction true the old title goes from 0 to -20 and the new one comes from 20 to
    // 0.
    direction = requestedDirection;
    slide.Start(0.0f, direction ? -kSlidePixels : kSlidePixels, kSlideSteps, kSlideCurve);
    alpha.Start(255.0f, 0.0f, kSlideSteps, kFadeCurve);
}

void NetTitleSwitcherBase::StartSlideIn() {
    slide.Start(direction ? kSlidePixels : -kSlidePixels, 0.0f, kSlideSteps, kSlideCurve);
    // Turns back the fade begun by StartSlideOut, which therefore has to have run before.
    alpha.PlayBack();
}

// Both movers are stepped before either is tested; joining the calls in one condition could leave
// the second standing.
bool NetTitleSwitcherBase::StepMovers() {
    slide.Update();
    alpha.Update();
    return MoverDone(slide) && MoverDone(alpha);
}

// --- the sort titles ---

void NetSortTitleSwitcher::BeginClose() {
    alpha.PlayBack();
    CloseWindow();
    state = kSortClosing;
}

void NetSortTitleSwitcher::Update() {
    StepWindow();
    switch (state) {
    case kSortOpening:
        if (WindowSettled(WindowState())) state = kSortIdle;
        break;
    case kSortIdle:
        if (changeRequest) {
            changeRequest = false;
            // A wish for the value already shown is used up without a slide. A close asked
            // together with it is taken on the next Update.
            if (requested == value) break;
            StartSlideOut();
            state = kSortOut;
        } else if (closeRequest) {
            BeginClose();
        }
        break;
    case kSortOut:
        // A close cuts the slide short. The value has not been swapped yet, so the title closes
        // with its old one.
        if (closeRequest) return BeginClose();
        if (StepMovers()) {
            StartSlideIn();
            // Swapped only after the fade out has finished, so the name does not change while it
            // can be seen.
            value = requested;
            state = kSortIn;
        }
        break;
    case kSortIn:
        if (closeRequest) return BeginClose();
        if (StepMovers()) state = kSortIdle;
        break;
    case kSortClosing:
        // The slide is not stepped here: a title closed in mid-slide keeps its offset.
        alpha.Update();
        if (WindowSettled(WindowState())) state = kSortClosed;
        break;
    default: break;
    }
}

void NetSortSwitcher::Open(int32_t shown) {
    window.Release();
    OpenFields(shown);
    window.Open();
    // Set last because OpenFields clears the state to 0.
    state = kSortOpening;
}

void NetSortSwitcher::Reset() {
    window.Release();
    ClearFields();
}

void NetSortSwitcher::Draw() {
    // Text and edge share one alpha: 128 gives 0x80FFFFFF over 0x80000000. The clamp keeps a value
    // outside 0-255 from wrapping in the shift.
    const uint32_t edge = uint32_t(std::clamp(Alpha(), 0, 255)) << 24;
    if (const char* name = NetSortSwitcher_SortName(value)) {
        NetFont_SetColour(edge | 0xFFFFFFu);
        NetFont_SetEdgeColour(edge);
        NetFont_DrawTaggedText(kNameX + SlideOffset() - NetFont_MeasureText(name) / 2, kNameY, name, kTitleLayer);
        // The font's colours outlast this call, so they are put back for whoever draws next.
        NetFont_SetColour(kDefaultText);
        NetFont_SetEdgeColour(kDefaultEdge);
    }
    if (DxTexHandle sheet = g_NetMenuRes.texIconSheet[0]) {
        // The arrows use fixed places and full white, so they neither slide nor fade with the
        // name.
        DrawList_AddTexRect(nullptr, sheet, kLeftArrowX, kArrowY, kArrowSize, kArrowSize, kLeftArrowU, kArrowV,
                            kArrowSize, kArrowSize, kDefaultText, 0, kTitleLayer, 1);
        DrawList_AddTexRect(nullptr, sheet, kRightArrowX, kArrowY, kArrowSize, kArrowSize, kRightArrowU, kArrowV,
                            kArrowSize, kArrowSize, kDefaultText, 0, kTitleLayer, 1);
    }
    window.Draw();
}

const char* NetSortSwitcher_SortName(int32_t category) {
    const int32_t index = category >= 0 && category < kNetBoardRankingCategories ? category : 0;
    return g_NetMenuRes.Text(kNetRankingText, kSortNameFirstRow + index);
}

void NetIconSwitcher::Open(int32_t shown) {
    window.Reset();
    OpenFields(shown);
    window.Open();
    state = kSortOpening;
}

void NetIconSwitcher::Reset() {
    window.Reset();
    ClearFields();
}

// --- the character filters ---

void NetFilterSwitcher::Open(int32_t shown) {
    window.Reset();
    OpenFields(shown);
    // ClearFields does not know this mover, so it is started separately.
    visibility.Start(255.0f, 255.0f, 1, kFadeCurve);
    if (hasWindow_) window.Open();
    state = kFilterOpening;
}

void NetFilterSwitcher::Reset() {
    window.Reset();
    visibility.Reset();
    ClearFields();
}

// Without a window there is nothing to wait for, so opening and closing each end on the next
// Update. The leading :: is needed because this method hides the free function of the same name.
bool NetFilterSwitcher::WindowSettled() const { return !hasWindow_ || ::WindowSettled(window.fade.state); }

void NetFilterSwitcher::BeginClose() {
    alpha.PlayBack();
    if (hasWindow_) window.RequestClose();
    state = kFilterClosing;
}

void NetFilterSwitcher::Update() {
    if (hasWindow_) window.Update();
    switch (state) {
    case kFilterOpening:
        if (WindowSettled()) state = kFilterIdle;
        break;
    case kFilterIdle:
        if (changeRequest && requested != value) {
            StartSlideOut();
            visibility.Start(255.0f, 255.0f, 1, kFadeCurve);
            // Replaces the constant run started above when the filter is to stand empty; between
            // two names visibility stays at 255.
            if (requested == -1) visibility.Start(255.0f, 0.0f, kSlideSteps, kFadeCurve);
            state = kFilterOut;
        } else if (!changeRequest && closeRequest) {
            BeginClose();
        }
        changeRequest = false;
        break;
    case kFilterOut: {
        if (closeRequest) return BeginClose();
        // Kept in a variable so that visibility is stepped even while the other movers are still
        // running.
        const bool moved = StepMovers();
        visibility.Update();
        if (!moved || !MoverDone(visibility)) break;
        if (requested != -1) {
            StartSlideIn();
            value = requested;
            state = kFilterIn;
        } else {
            value = -1;
            state = kFilterEmpty;
        }
        break;
    }
    case kFilterEmpty:
        if (changeRequest) {
            if (requested != value && requested != -1) {
                // No slide out ran for this change, so the side has to be taken over here before
                // StartSlideIn reads it.
                direction = requestedDirection;
                StartSlideIn();
                // Plays back the 255 to 0 run that led to the empty state.
                visibility.PlayBack();
                value = requested;
                state = kFilterIn;
            }
            changeRequest = false;
        } else if (closeRequest) {
            // Nothing shows: the title ends without closing its window.
            state = kFilterClosed;
        }
        break;
    case kFilterIn: {
        if (closeRequest) return BeginClose();
        const bool moved = StepMovers();
        visibility.Update();
        if (moved && MoverDone(visibility)) state = kFilterIdle;
        break;
    }
    case kFilterClosing:
        alpha.Update();
        if (WindowSettled()) state = kFilterClosed;
        break;
    default: break;
    }
}
