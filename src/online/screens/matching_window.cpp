/*
 * Runs two sliding message windows that share their frame building, frame choice and travel of 420
 * pixels in 8 steps. In NetMatchingWindow, Update moves the states on while Step draws and counts
 * the slide by itself, so both are needed each frame. In NetMatchTextWindow, Step moves the slide
 * and timer, and Draw only turns them into positions. Each window picks the two-line or one-line
 * frame at drawing time, by whether there is a second line.
 */
#include "online/screens/matching_window.h"

#include <algorithm>

#include "files/code_page.h"
#include "files/replace_word_list.h"
#include "gfx/bm_font.h"
#include "online/res/resource_record.h"
#include "scene/sys_window.h"
#include "sprite/pani_anime_build.h"

NetMatchingWindow g_NetMatchingWindow;
NetMatchTextWindow g_NetMatchTextWindow;

namespace {

constexpr const char* kWindowPattern = "grpdat/Network/new/network00.pat";
constexpr const char* kFrameFormat = "network_matchwin%03d";
// These positions only time the states: the code here reads whether the mover has arrived or
// returned, while the drawn x comes from revealCount.
constexpr int32_t kMoverStart = 1280;
constexpr int32_t kMoverEnd = 848;
constexpr int32_t kMoverFrames = 5;
constexpr int32_t kTitleX = 24;
constexpr int32_t kTitleY = 512;
constexpr int32_t kBodyY = 552;
constexpr int32_t kTitleStep = 6;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The text window's slide: 2 a frame in, 3 a frame out.
constexpr int32_t kTextSlideIn = 2;
constexpr int32_t kTextSlideOut = 3;
// 8 steps at 2 a frame. OpenText adds this to a duration, so the slide-in does not use up the
// reading time.
constexpr int32_t kTextSlideFrames = 4;
constexpr int32_t kTextTitleX = 884;
constexpr int32_t kNoticeFrames = 300;
// The training wait's texts: the waiting title and its two lines, then the
// four notices.
constexpr int32_t kWaitingTitleRow = 0;
constexpr int32_t kFirstNoticeRow = 3;

// Both animations carry the same name, so they are told apart by the returned pointers, not by
// lookup. The Release makes earlier pointers stale, and both are replaced here.
void BuildFrames(CPaniData_AnimeManager& animations, CPaniData* patterns, CPaniData_Anime*& twoLines,
                 CPaniData_Anime*& oneLine) {
    animations.Release();
    twoLines = PaniAnime_CreateNamed(&animations, patterns, "Window", 1);
    PaniAnime_AddNumberedFrames(kFrameFormat, twoLines, 0, 1, 1);
    oneLine = PaniAnime_CreateNamed(&animations, patterns, "Window", 1);
    PaniAnime_AddNumberedFrames(kFrameFormat, oneLine, 1, 1, 1);
}

// Shows the frame for the line count at (x, y) and hides the other.
void PlaceFrames(CPaniData_Anime* twoLines, CPaniData_Anime* oneLine, bool second, int32_t x, int32_t layer) {
    CPaniData_Anime* shownFrame = second ? twoLines : oneLine;
    CPaniData_Anime* hiddenFrame = second ? oneLine : twoLines;
    if (hiddenFrame) hiddenFrame->visible = 0;
    if (!shownFrame) return;
    shownFrame->offsetX = x;
    shownFrame->offsetY = kNetMatchingWindowY;
    shownFrame->priority = layer;
    shownFrame->visible = 1;
}

void DrawTitle(int32_t x, int32_t y, const char* text, int32_t layer) {
    if (CBMFont* font = BMFont_Get(-1)) font->DrawString(nullptr, x, y, text, kWhite, layer);
}

// A missing row becomes an empty string, not null. NetMatchTextWindow::Draw counts any non-null
// pointer as a second line, so the frame choice does not change.
const char* TrainingWaitText(int32_t row) {
    const char* text = g_NetMenuRes.Text(kNetTrainingWaitText, row);
    return text ? text : "";
}

CPaniData* SharedPatterns() { return g_NetMenuRes.patMenu.loaded ? &g_NetMenuRes.patMenu.data : nullptr; }

}  // namespace

// Count 1 gives 860 + 7 * 420 / 8 = 1227 in whole numbers, and count 8 gives 860. A title of 45
// characters then moves the window left by 30, to 830 at rest.
int32_t NetMatchingWindow_X(int32_t revealCount, int32_t titleChars) {
    int32_t x = kNetMatchingWindowX +
                (kNetMatchingWindowRevealSteps - revealCount) * kNetMatchingWindowTravel / kNetMatchingWindowRevealSteps;
    if (titleChars > kNetMatchingTitleChars) x += (kNetMatchingTitleChars - titleChars) * kTitleStep;
    return x;
}

int32_t NetMatchingWindow_TitleChars(const char* title) {
    if (!title) return 0;
    CReplaceWordListBase* words = BMFont_GetReplaceWordList();
    const CBMFont* font = BMFont_Get(-1);
    const int32_t kind = font ? font->kind : -1;
    int32_t chars = 0;
    // Each replaced tag uses up one expansion; once none are left, a '<' counts as ordinary text.
    // A tag whose replacement has 3 characters adds 3, however long the tag is, and the
    // replacement is not searched for further tags.
    int32_t wordsLeft = kReplaceWordMaxExpansions;
    for (const char* p = title; *p != '\0';) {
        int32_t length = 0;
        const ReplaceWordPair* word = words && wordsLeft > 0 && *p == '<' ? words->MatchTag(p, &length) : nullptr;
        if (word && length > 0) {
            // A multi-byte character counts once. The minimum step of 1 keeps the loop moving if
            // the length comes back as 0.
            for (const char* r = word->replacement; r && *r != '\0'; r += std::max<uint32_t>(Text_CharLength(kind, r), 1))
                ++chars;
            p += length;
            --wordsLeft;
            continue;
        }
        p += std::max<uint32_t>(Text_CharLength(kind, p), 1);
        ++chars;
    }
    return chars;
}

// The old strings are emptied before the new texts are copied, so the arguments must not point
// into this window's own title or body. The pattern file is loaded before the frames that are
// built over it.
void NetMatchingWindow::Open(int32_t withKind, const char* withTitle, const char* withBody, int32_t onLayer) {
    Release();
    Clear();
    kind = withKind;
    if (withTitle) title = withTitle;
    if (withBody) body = withBody;
    layer = onLayer;
    mover.Start(kMoverStart, kMoverEnd, kMoverFrames);
    mover.alpha = 0;
    visible = 1;
    state = kNetMatchWinOpening;
    ReleaseFrames();
    patterns.Load(kWindowPattern);
    BuildFrames(animations, &patterns, twoLineFrame, oneLineFrame);
}

// A close request made during the opening waits in its flag until the window is shown. Kind 0
// starts closing on the 180th call in the shown state. Closed still returns true; only Clear or a
// new Open leaves that state.
bool NetMatchingWindow::Update() {
    switch (state) {
        case kNetMatchWinOpening:
            mover.Update();
            if (mover.state == kDestinationArrived) ForceShown();
            break;
        case kNetMatchWinShown:
            if (kind == 0) {
                if (++waitCounter >= kNetMatchingWindowShownFrames) StartClose();
            } else if (kind == 1 && closeRequest) {
                StartClose();
            }
            break;
        case kNetMatchWinClosing:
            mover.Update();
            if (mover.state == kDestinationBackAtStart) ForceClosed();
            break;
        default: break;
    }
    return state >= kNetMatchWinOpening && state <= kNetMatchWinClosed;
}

void NetMatchingWindow::ForceShown() {
    shown = 1;
    waitCounter = 0;
    state = kNetMatchWinShown;
}

void NetMatchingWindow::StartClose() {
    mover.StartBack();
    state = kNetMatchWinClosing;
}

// Ends the drawing only: the texts and frames stay held until Clear, Release or the next Open.
void NetMatchingWindow::ForceClosed() {
    visible = 0;
    state = kNetMatchWinClosed;
}

void NetMatchingWindow::Step() {
    if (title.empty()) return;
    // Counted per drawing, not per Update, and held at 8. An empty title returns before this, so
    // the slide does not advance and the body is not drawn either.
    revealCount = std::min(revealCount + 1, kNetMatchingWindowRevealSteps);
    const int32_t chars = NetMatchingWindow_TitleChars(title.c_str());
    if (chars == 0) return;
    const int32_t x = NetMatchingWindow_X(revealCount, chars);
    DrawTitle(x + kTitleX, kTitleY, title.c_str(), layer);
    const bool second = !body.empty();
    if (second) SysWin_DrawFont3Text(x + kTitleX, kBodyY, body.c_str(), kWhite, layer);
    PlaceFrames(twoLineFrame, oneLineFrame, second, x, layer);
    animations.Update();
    animations.Draw();
}

void NetMatchingWindow::DrawIfVisible() {
    if (visible && state >= kNetMatchWinOpening && state <= kNetMatchWinClosing) Step();
}

void NetMatchingWindow::Clear() {
    state = kNetMatchWinIdle;
    kind = 0;
    mover.Reset();
    waitCounter = 0;
    title.clear();
    body.clear();
    layer = 0;
    shown = closeRequest = visible = 0;
    revealCount = 0;
    ReleaseFrames();
}

void NetMatchingWindow::Release() {
    // Swapping with a temporary gives up the string's storage, which clear() need not do.
    std::string().swap(title);
    std::string().swap(body);
    ReleaseFrames();
}

void NetMatchingWindow::ReleaseFrames() {
    patterns.Free();
    animations.Release();
    // PlaceFrames tests these for null, so they must not outlive the animations they point to.
    twoLineFrame = oneLineFrame = nullptr;
}

void NetMatchTextWindow::OpenText(const char* withTitle, const char* withLineA, const char* withLineB,
                                  int32_t duration) {
    state = 1;
    // 300 becomes 304 and 0 becomes 4, while any negative duration becomes -1, which Step never
    // counts down.
    timer = duration < 0 ? -1 : duration + kTextSlideFrames;
    title = withTitle;
    lineA = withLineA;
    lineB = withLineB;
    BuildFrames(animations, SharedPatterns(), twoLineFrame, oneLineFrame);
    slide = kNetMatchingWindowRevealSteps;
}

void NetMatchTextWindow::OpenWaiting() {
    OpenText(TrainingWaitText(kWaitingTitleRow), TrainingWaitText(kWaitingTitleRow + 1),
             TrainingWaitText(kWaitingTitleRow + 2), -1);
}

// Kind 19 reads text row 3, 20 row 4, 22 and 24 row 5, and the rest row 6. With both lines null
// the one-line frame is used.
void NetMatchTextWindow::OpenByKind(int32_t modeKind) {
    int32_t notice = 3;
    if (modeKind == 19) notice = 0;
    else if (modeKind == 20) notice = 1;
    else if (modeKind == 22 || modeKind == 24) notice = 2;
    OpenText(TrainingWaitText(kFirstNoticeRow + notice), nullptr, nullptr, kNoticeFrames);
}

// The slide goes 8, 6, 4, 2, 0 on the way in and 0, 3, 6, 9 on the way out, where 9 passes 7 and
// ends the window. The timer runs during the slide-in too; when it reaches 0, the slide out begins
// on the next call.
void NetMatchTextWindow::Step() {
    if (state == 1) {
        if (slide > 0) slide = std::max(slide - kTextSlideIn, 0);
        if (timer > 0 && --timer == 0) state = 2;
    } else if (state == 2) {
        slide += kTextSlideOut;
        if (slide > kNetMatchingWindowRevealSteps - 1) state = 0;
    }
    animations.Update();
}

// Only a shown window reacts, so a late request cannot wake an idle one. During the slide-in it
// turns back from where it is, for example 4, 7, 10.
void NetMatchTextWindow::RequestClose() {
    if (state == 1) state = 2;
}

void NetMatchTextWindow::Draw(int32_t flag) {
    if (state == 0) return;
    // Slide 8 gives 420, 6 gives 315 and 3 gives 157, rounded down. Text and frame share the
    // offset and so move together.
    const int32_t offset = slide * kNetMatchingWindowTravel / kNetMatchingWindowRevealSteps;
    if (title) DrawTitle(offset + kTextTitleX, kTitleY, title, kNetMatchTextWindowLayer);
    const char* second = flag == 1 ? lineB : lineA;
    if (second) SysWin_DrawFont3Text(offset + kTextTitleX, kBodyY, second, kWhite, kNetMatchTextWindowLayer);
    PlaceFrames(twoLineFrame, oneLineFrame, second != nullptr, offset + kNetMatchingWindowX,
                kNetMatchTextWindowLayer);
    animations.Draw();
}

void NetMatchTextWindow::Reset() {
    state = 0;
    title = lineA = lineB = nullptr;
    timer = 0;
    slide = 0;
    animations.Release();
    twoLineFrame = oneLineFrame = nullptr;
}
