/*
 * Plays a parsed talk one item at a time and draws its message window, talk box and highlight box.
 * Each Update steps the item at itemIndex, then both layers' fades, and once the index points at
 * no item it fades the layers out and finishes. Message and talk items wait for input, and wait
 * and message-out items can hold the talk for some frames; the others act and move on. Draw only
 * reads the state that Update left.
 */
#include "tutorial/tutorial_talk_player.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "battle/hud/cockpit.h"
#include "chara/state/battle_flow_state.h"
#include "gfx/draw_list.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"
#include "tutorial/tutorial_text.h"

namespace {
constexpr int32_t kWordKeyWait = 127;
constexpr int32_t kWordSkip = 192;
constexpr int32_t kWordNext = 193;
constexpr int32_t kWordBack = 194;
constexpr int32_t kSlidePixels = 48;
constexpr int32_t kBoxPulse = 30;
constexpr int32_t kBoxFrameWidth = 5;
constexpr uint32_t kTalkBoxGreen = 0x006400u;
constexpr uint32_t kBoxYellow = 0xFFFF00u;

// The clamp comes before the shift: 256 shifted by 24 would fall out of the 32 bits and turn full
// alpha into none.
uint32_t White(int32_t alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu; }
uint32_t Tint(uint32_t rgb, int32_t alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | rgb; }

// Gives an empty text for a missing string, because Draw joins the result to a std::string, which
// must not be given null.
const char* Word(int32_t n) {
    const char* text = SysString_Get(n);
    return text ? text : "";
}

const std::string* TextOf(const CTutorialTalk_Item* item) {
    const auto* text = dynamic_cast<const CTutorialTalk_TextItem*>(item);
    return text ? &text->Text() : nullptr;
}

int32_t ValueOf(const CTutorialTalk_Item& item) {
    const auto* value = dynamic_cast<const CTutorialTalk_ValueItem*>(&item);
    return value ? value->Value() : 0;
}

// A layer slides in from the right as it fades in and out to the left.
int32_t SlideOffset(int32_t fade, int32_t alpha) {
    // The square makes the slide slow down near the rest position: alpha 0 gives 48 pixels, 128
    // gives 11 and 255 gives 0.
    const float rest = 1.0f - float(alpha) / 255.0f;
    const int32_t offset = int32_t(rest * rest * kSlidePixels);
    return fade == kTalkFadeOut ? -offset : offset;
}

void FadeOutUnlessGone(int32_t& fade) {
    // A layer that is gone must stay so. StepEnd calls this each frame, and setting it back to
    // fading out would keep the talk from ever finishing.
    if (fade != kTalkFadeOut && fade != kTalkFadeGone) fade = kTalkFadeOut;
}
}  // namespace

// The start state takes one step at alpha 0 before the rise begins. Shown, waiting and gone fall
// to the default and hold until the reader changes them.
void TutorialTalk_StepFade(int32_t& fade, int32_t& alpha) {
    switch (fade) {
    case kTalkFadeStart:
        fade = kTalkFadeIn;
        alpha = 0;
        break;
    case kTalkFadeIn:
        alpha += kTalkAlphaStep;
        if (alpha >= 255) {
            alpha = 255;
            fade = kTalkFadeShown;
        }
        break;
    case kTalkFadeOut:
        alpha -= kTalkAlphaStep;
        if (alpha < 1) {
            alpha = 0;
            fade = kTalkFadeGone;
        }
        break;
    default:
        break;
    }
}

// A 30-frame pulse that peaks at phase 16. A plain box goes from 0 up to 16 * 8 = 128, falls to 3
// * 8 = 24 at phase 29 and starts again at 0; a framed one is 64 higher throughout, so it peaks at
// 192.
int32_t TutorialTalk_BoxAlpha(int32_t style, int32_t frames) {
    const int32_t phase = frames % kBoxPulse;
    const int32_t level = phase <= 16 ? phase : 32 - phase;
    const bool framed = style == 1 || style == 3;
    return std::min((framed ? level + 8 : level) * 8, 255);
}

// Styles 0 and 1 are mirrored across the 1280-pixel screen when the local player is on side 1: x
// 100 with width 200 becomes 1280 - 200 - 100 = 980. Other styles keep their x.
int32_t TutorialTalk_BoxX(int32_t style, int32_t x, int32_t width, int32_t localSide) {
    const bool mirrored = (style == 0 || style == 1) && localSide == 1;
    return mirrored ? 1280 - width - x : x;
}

void CTutorialTalkReader::Reset() {
    itemIndex = 0;
    itemStart = 1;
    itemFrames = 0;
    // -1 matches no item, so Draw shows neither layer's text until a message or talk item has
    // started.
    messageItem = talkItem = -1;
    windowAlpha = talkBoxAlpha = 0;
    windowFade = talkBoxFade = kTalkFadeStart;
    finished = playing = inputBits = 0;
    // The voice player's destructor joins its loader before it goes.
    voice = std::make_unique<TutorialVoicePlayer>();
    pageIndex = pagesBack = cameBack = 0;
    pageCount = CountPages();
    windowX = 100, windowY = 268, windowW = 1080, windowH = 248;
    talkBoxX = 170, talkBoxY = 490, talkBoxW = 940, talkBoxH = 140;
    box = {};
    boxFrames = 0;
}

void CTutorialTalkReader::SetTalk(const CTutorialTalk* value) {
    // The old voice player goes before the talk changes. The talk must be set before Reset, which
    // counts its pages. The reader keeps only the pointer, so the talk has to outlive its use
    // here.
    voice.reset();
    talk = value;
    Reset();
}

// Ends the talk at once, without the fades that StepEnd waits for; the voice player is left as it
// is.
void CTutorialTalkReader::ForceFinished() {
    windowFade = talkBoxFade = kTalkFadeGone;
    windowAlpha = talkBoxAlpha = 0;
    finished = 1;
    playing = 0;
    inputBits = 0;
}

int32_t CTutorialTalkReader::CountPages() const {
    int32_t pages = 0;
    for (size_t i = 0; talk && i < talk->items.size() && talk->items[i]; ++i)
        pages += talk->items[i]->Type() == kTalkItemMessage ? 1 : 0;
    return pages;
}

// An index outside the list gives null, which Update takes as the end of the talk.
const CTutorialTalk_Item* CTutorialTalkReader::Item(int32_t index) const {
    if (!talk || index < 0 || size_t(index) >= talk->items.size()) return nullptr;
    return talk->items[size_t(index)].get();
}

void CTutorialTalkReader::NextItem() {
    // A negative index is lifted to the first item.
    itemIndex = std::max(itemIndex + 1, 0);
    itemStart = 1;
    itemFrames = 0;
}

int32_t CTutorialTalkReader::PreviousPageItem() const {
    int32_t messages = 0;
    for (int32_t i = itemIndex - 1; i >= 0; --i) {
        const CTutorialTalk_Item* item = Item(i);
        if (item && item->Type() == kTalkItemMessage && ++messages == 2) return i;
    }
    // With no message before the current item there is nothing to go back to. With exactly one,
    // the talk restarts at item 0, so items ahead of that message run again too.
    return messages == 0 ? -1 : 0;
}

// With apply 0 it only tells whether going back is possible and changes nothing.
int32_t CTutorialTalkReader::GoBack(int32_t apply) {
    const int32_t target = PreviousPageItem();
    if (target < 0) return 0;
    if (apply) {
        itemIndex = target;
        itemStart = 1;
        itemFrames = 0;
        pagesBack = 2;
        // The highlight box may come from an item after the target, so it is hidden; a box item
        // passed again shows it anew.
        box[0] = 0;
    }
    return 1;
}

void CTutorialTalkReader::StepMessage(bool first) {
    if (first) {
        windowFade = kTalkFadeStart;
        cameBack = pagesBack != 0 ? 1 : 0;
        // Going forward adds 1. After GoBack pagesBack is 2, so page 2 becomes 2 + 1 - 2 = 1.
        pageIndex += 1 - pagesBack;
        pagesBack = 0;
        if (talkBoxFade != kTalkFadeGone) talkBoxFade = kTalkFadeOut;
        // Kept apart from itemIndex, which moves on while the window still shows this text.
        messageItem = itemIndex;
        return;
    }
    // A decide pressed in the frame the page comes to rest does not count.
    if (windowFade == kTalkFadeShown) {
        windowFade = kTalkFadeWaiting;
        return;
    }
    if (windowFade != kTalkFadeWaiting) return;
    // Decide wins over skip, and skip over back, when pressed together. After decide the window
    // stays up until a later item or the end of the talk changes it.
    if (inputBits & kTalkInputDecide) {
        NextItem();
    } else if (inputBits & kTalkInputSkip) {
        itemIndex = kTalkPastEnd;
        windowFade = kTalkFadeOut;
    } else if (inputBits & kTalkInputBack) {
        GoBack(1);
    }
}

// Works like StepMessage with the layers swapped, but takes no back input.
void CTutorialTalkReader::StepTalkLine(bool first) {
    if (first) {
        talkBoxFade = kTalkFadeStart;
        FadeOutUnlessGone(windowFade);
        talkItem = itemIndex;
        return;
    }
    if (talkBoxFade == kTalkFadeShown) {
        talkBoxFade = kTalkFadeWaiting;
        return;
    }
    if (talkBoxFade != kTalkFadeWaiting) return;
    if (inputBits & kTalkInputDecide) {
        NextItem();
    } else if (inputBits & kTalkInputSkip) {
        itemIndex = kTalkPastEnd;
        talkBoxFade = kTalkFadeOut;
    }
}

void CTutorialTalkReader::StepItem(const CTutorialTalk_Item& item, bool first) {
    switch (item.Type()) {
    case kTalkItemMessage: StepMessage(first); break;
    case kTalkItemTalk: StepTalkLine(first); break;
    case kTalkItemVoicePlay:
        // This frame's TutorialVoice_Update has already run, so the request can be seen by the
        // next one at the earliest. The talk does not wait for the voice.
        if (const std::string* name = TextOf(&item)) voice->requested = "./se/tutorial/" + *name;
        NextItem();
        break;
    case kTalkItemWait:
        // itemFrames is already 1 at the item's first step, so a wait of 3 moves on at the third
        // step, and waits of 0 and 1 both at the first.
        if (itemFrames >= ValueOf(item)) NextItem();
        break;
    case kTalkItemMessageOut:
        if (first) FadeOutUnlessGone(windowFade);
        // Value 0 lets the talk go on while the window is still fading; any other value holds it
        // until the window is gone.
        if (ValueOf(item) == 0 || windowFade == kTalkFadeGone) NextItem();
        break;
    case kTalkItemGaugeView:
        if (CBattleCockpit* cockpit = BtlCockpit_Get()) {
            if (ValueOf(item) == 0) cockpit->Hide(false);
            else cockpit->Show(true);
        }
        NextItem();
        break;
    case kTalkItemBoxView:
        // Restarts the pulse. The values are copied because Draw needs them long after this item
        // has passed.
        boxFrames = 0;
        if (const auto* values = dynamic_cast<const CTutorialTalk_BoxItem*>(&item))
            for (int32_t i = 0; i < kTutorialTalkBoxValues; ++i) box[size_t(i)] = values->Value(i);
        NextItem();
        break;
    default:
        // An unknown type is passed over so that the talk cannot stall on it.
        NextItem();
        break;
    }
}

// Runs each frame after the last item. Both layers start fading in the same call, and the voice is
// stopped only when both are gone.
void CTutorialTalkReader::StepEnd() {
    if (finished) return;
    FadeOutUnlessGone(windowFade);
    if (talkBoxFade == kTalkFadeGone && windowFade == kTalkFadeGone) {
        finished = 1;
        playing = 0;
        TutorialVoice_Stop(*voice);
        return;
    }
    FadeOutUnlessGone(talkBoxFade);
}

void CTutorialTalkReader::Update() {
    if (!IsRunning()) return;
    if (!voice) voice = std::make_unique<TutorialVoicePlayer>();
    TutorialVoice_Update(*voice);
    ++itemFrames;
    if (box[0] != 0) ++boxFrames;
    if (const CTutorialTalk_Item* item = Item(itemIndex)) {
        // The flag is read and cleared before the step, because NextItem inside it sets the flag
        // again for the following item; clearing it afterwards would lose that item's first step.
        const bool first = itemStart != 0;
        itemStart = 0;
        StepItem(*item, first);
    }
    // The fades follow the item step, so a layer started by it already enters its fade-in this
    // frame.
    TutorialTalk_StepFade(windowFade, windowAlpha);
    TutorialTalk_StepFade(talkBoxFade, talkBoxAlpha);
    // Looked up again, since the step may have moved itemIndex past the end.
    if (!Item(itemIndex)) StepEnd();
}

void CTutorialTalkReader::Draw() const {
    if (!IsRunning()) return;
    const CTutorialTalk_Item* message = Item(messageItem);
    if (message && message->Type() == kTalkItemMessage && windowAlpha > 0) {
        const int32_t x = windowX + SlideOffset(windowFade, windowAlpha);
        TutorialMenu_Draw(x + 24, windowY + 20, windowW - 48, TextOf(message)->c_str(), White(windowAlpha), 0, 255,
                          layer + 2, nullptr);
        if (windowAlpha == 255) {
            // Moves the key mark up and down over 20 frames: 5 pixels at frame 0, 0 at frame 10, 2
            // at frame 15.
            const int32_t bounce = std::abs(itemFrames % 20 - 10) / 2;
            TutorialMenu_Draw(x + windowW - 96, windowY + windowH - 24 - bounce, 0, Word(kWordKeyWait), White(255), 0,
                              255, layer + 2, nullptr);
            char counter[32];
            std::snprintf(counter, sizeof counter, "%2d/%2d", pageIndex, pageCount);
            TutorialMenu_Draw(x + 24, windowY + windowH - 24, 0, counter, White(255), 0, 255, layer + 2, nullptr);
        }
        SysWin_DrawSidePanel(x, windowY, windowW, windowH, White(windowAlpha), layer + 1);
    }
    const CTutorialTalk_Item* line = Item(talkItem);
    if (line && line->Type() == kTalkItemTalk && talkBoxAlpha > 0) {
        // The offset is subtracted here, so the talk box slides opposite to the window: in from
        // the left and out to the right.
        const int32_t x = talkBoxX - SlideOffset(talkBoxFade, talkBoxAlpha);
        TutorialMenu_Draw(x, talkBoxY, talkBoxW, TextOf(line)->c_str(), White(talkBoxAlpha), 0, 255, layer + 2,
                          nullptr);
        // The backing reaches 8 pixels beyond the text area on each side, and its alpha is scaled
        // to at most 200.
        DrawList_AddSolidRect(nullptr, x - 8, talkBoxY - 8, talkBoxW + 16, talkBoxH + 16,
                              Tint(kTalkBoxGreen, talkBoxAlpha * 200 / 255), layer + 1, 0);
    }
    // The range test relies on the numeric order of the fade states, from fading in to waiting.
    if (windowFade >= kTalkFadeIn && windowFade <= kTalkFadeWaiting) {
        std::string guide = std::string("%START%") + Word(kWordSkip) + " %OK%" + Word(kWordNext);
        if (PreviousPageItem() >= 0) guide += std::string(" %CANCEL%") + Word(kWordBack);
        SysWin_DrawCaptionBar(kSysWinCaptionY, guide.c_str(), White(255), layer + 2);
    }
    if (box[0] != 0) {
        const int32_t style = box[1], w = box[4], h = box[5];
        const int32_t x = TutorialTalk_BoxX(style, box[2], w, g_BtlModeInfo.humanSide), y = box[3];
        const int32_t alpha = TutorialTalk_BoxAlpha(style, boxFrames);
        const int32_t boxLayer = kCockpitUpperLayer + 10;
        if (style == 1 || style == 3) {
            const uint32_t colour = Tint(kBoxYellow, alpha);
            // The four bars lie inside the rectangle, so the right and bottom ones start one bar
            // width before its edges.
            const int32_t b = kBoxFrameWidth;
            DrawList_AddSolidRect(nullptr, x, y, w, b, colour, boxLayer, 0);
            DrawList_AddSolidRect(nullptr, x, y, b, h, colour, boxLayer, 0);
            DrawList_AddSolidRect(nullptr, x, y + h - b, w, b, colour, boxLayer, 0);
            DrawList_AddSolidRect(nullptr, x + w - b, y, b, h, colour, boxLayer, 0);
        } else {
            DrawList_AddSolidRect(nullptr, x, y, w, h, White(alpha), boxLayer, 0);
        }
    }
}
