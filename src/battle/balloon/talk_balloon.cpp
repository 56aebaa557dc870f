#include "battle/balloon/talk_balloon.h"

#include <algorithm>

#include "battle/camera/battle_camera.h"
#include "battle/camera/screen_anchor.h"
#include "chara/loop/loop_services.h"
#include "chara/natives/hud_natives.h"
#include "chara/objects/battle_talk.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "files/code_page.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"

namespace {

constexpr int32_t kScreenMargin = 48;
constexpr int32_t kScreenRight = 1280 - kScreenMargin;
constexpr int32_t kTextRise = 12;
// The lowest the lesson's header and step list reach.
constexpr int32_t kLessonHeaderBottom = 250;
constexpr int32_t kBoxPad = 4;
// The least room between two lines on one row.
constexpr int32_t kTalkGap = 16;
constexpr uint32_t kTextColour = 0xFFE6E6E6;
constexpr uint32_t kOutlineColour = 0xFF000000;
constexpr uint32_t kBoxColour = 0x96000000;

// The balloon's place as a screen anchor: joined to its speaker or standing
// on the screen.
BtlAnchor AnchorOf(const BtlTalk& talk) {
    BtlAnchor anchor;
    anchor.owner = talk.anchor;
    anchor.attached = talk.anchor != nullptr;
    anchor.x = talk.x;
    anchor.y = talk.y;
    return anchor;
}

BtlCameraPoint BalloonPoint(const BtlTalk& talk) {
    BtlCameraPoint at;
    Anchor_GetScreenPos(AnchorOf(talk), at.x, at.y);
    return at;
}

int32_t TextKind() {
    const CBMFont* font = BMFont_Get(-1);
    return font ? font->kind : CodePage_Japanese;
}

// The default font at a pixel size for the length of a draw: its two
// scale words are put back afterwards, so no other text changes size.
class SizedFont {
public:
    explicit SizedFont(int32_t pixels) : font_(BMFont_Get(-1)) {
        if (!font_) return;
        savedX_ = font_->userScaleX;
        savedY_ = font_->userScaleY;
        const int32_t line = std::max(font_->m_file.lineHeight, 1);
        font_->userScaleX = font_->userScaleY = pixels * 100 / line;
    }
    ~SizedFont() {
        if (!font_) return;
        font_->userScaleX = savedX_;
        font_->userScaleY = savedY_;
    }
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;
    CBMFont* get() const { return font_ && font_->loaded ? font_ : nullptr; }

private:
    CBMFont* font_;
    int32_t savedX_ = 100, savedY_ = 100;
};

// The outline: the text drawn one pixel off in each direction beneath it.
void DrawOutline(CBMFont& font, int32_t left, int32_t top, const char* text) {
    constexpr int32_t kOffsets[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& offset : kOffsets)
        font.DrawString(DrawList_Default(), left + offset[0], top + offset[1], text, kOutlineColour, kBtlTalkLayer);
}

// Where a balloon's text stands this frame, kept inside the screen's edges;
// false when it is not drawn now.
bool PlaceTalk(const BtlTalk& talk, bool drawFlag, BtlTalkSpan* span) {
    if (!(drawFlag || (talk.flags & kBtlTalkAlwaysDrawn)) || talk.remaining == 0) return false;
    const int32_t size = talk.fontSize > 0 ? talk.fontSize : kBtlTalkDefaultFontSize;
    SizedFont sized(size);
    CBMFont* font = sized.get();
    if (!font) return false;
    const BtlCameraPoint at = BalloonPoint(talk);
    span->width = int32_t(font->GetStringWidth(talk.text));
    span->height = size + size / 4;
    // A lesson's header and step list stand over the top of the screen:
    // its fighters' lines come out below them.
    span->top = std::max(at.y - kTextRise, g_BtlModeInfo.IsLessonKind() ? kLessonHeaderBottom : 0);
    span->left = std::max(at.x - span->width / 2, kScreenMargin);
    if (span->left + span->width > kScreenRight) span->left = kScreenRight - span->width;
    return true;
}

void DrawPlaced(const BtlTalk& talk, const BtlTalkSpan& span) {
    const int32_t size = talk.fontSize > 0 ? talk.fontSize : kBtlTalkDefaultFontSize;
    SizedFont sized(size);
    CBMFont* font = sized.get();
    if (!font) return;
    // A layer draws what was queued last first: the text goes in before
    // what lies beneath it.
    font->DrawString(DrawList_Default(), span.left, span.top, talk.text, kTextColour, kBtlTalkLayer);
    if (talk.flags & kBtlTalkBoxed)
        DrawList_AddColorRect(DrawList_Default(), span.left - kBoxPad, span.top, span.width + 2 * kBoxPad, span.height,
                              kBoxColour, kBoxColour, kBoxColour, kBoxColour, kBtlTalkLayer, 0);
    else
        DrawOutline(*font, span.left, span.top, talk.text);
}

}  // namespace

void BtlTalk_PrepareFighters() {
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
        if (!fighter.inUse) continue;
        if (!fighter.messageList) fighter.messageList = new BtlTalk;
        BtlTalk_ClearState(*fighter.messageList);
    }
}

void BtlTalk_Show(BtlTalk& talk, const BtlMessageShow& show) {
    BtlTalk_Follow(talk, nullptr);
    if (show.time < 0) return BtlTalk_ClearState(talk);
    talk.x = show.x;
    talk.y = show.y;
    if (show.text) BtlTalk_SetText(talk, show.text, TextKind());
    talk.duration = talk.remaining = show.time;
    talk.fontSize = 0;
    talk.flags = show.kind;
}

void BtlTalk_Follow(BtlTalk& talk, CHARA_DATA* anchor) {
    BtlAnchor place = AnchorOf(talk);
    Anchor_Attach(place, anchor);
    talk.anchor = place.owner;
    talk.x = place.x;
    talk.y = place.y;
}

void BtlTalk_Draw(const BtlTalk& talk, bool drawFlag) {
    BtlTalkSpan span;
    if (PlaceTalk(talk, drawFlag, &span)) DrawPlaced(talk, span);
}

void BtlTalk_KeepApart(BtlTalkSpan& a, BtlTalkSpan& b) {
    const bool sameRow = a.top < b.top + b.height && b.top < a.top + a.height;
    if (!sameRow) return;
    BtlTalkSpan& first = a.left <= b.left ? a : b;
    BtlTalkSpan& second = a.left <= b.left ? b : a;
    const int32_t overlap = first.left + first.width + kTalkGap - second.left;
    if (overlap <= 0) return;
    // Each gives way half; where the screen's edge stops one, the other
    // takes the rest, as far as its own edge lets it.
    const int32_t firstRoom = std::max(first.left - kScreenMargin, 0);
    const int32_t secondRoom = std::max(kScreenRight - (second.left + second.width), 0);
    int32_t firstMove = std::min(overlap / 2, firstRoom);
    const int32_t secondMove = std::min(overlap - firstMove, secondRoom);
    firstMove = std::min(overlap - secondMove, firstRoom);
    first.left -= firstMove;
    second.left += secondMove;
}

void BtlTalk_DrawAll(bool drawFlag) {
    BtlTalkSpan spans[kBtlPlayerCount];
    bool shown[kBtlPlayerCount] = {};
    for (int32_t i = 0; i < kBtlPlayerCount; ++i) {
        const PLAYER_DATA& fighter = g_BtlPlayerPool[i];
        shown[i] = fighter.inUse && fighter.messageList && PlaceTalk(*fighter.messageList, drawFlag, &spans[i]);
    }
    // The fighters' lines follow them: fighters close together would
    // otherwise speak over each other.
    for (int32_t i = 0; i < kBtlPlayerCount; ++i)
        for (int32_t j = i + 1; j < kBtlPlayerCount; ++j)
            if (shown[i] && shown[j]) BtlTalk_KeepApart(spans[i], spans[j]);
    for (int32_t i = 0; i < kBtlPlayerCount; ++i)
        if (shown[i]) DrawPlaced(*g_BtlPlayerPool[i].messageList, spans[i]);
}

void BtlTalk_InstallServices() {
    BtlHudNativeServices hud = BtlHudNatives_Services();
    hud.messageFollow = BtlTalk_Follow;
    hud.messageShow = BtlTalk_Show;
    hud.messageClear = BtlTalk_ClearState;
    hud.messageFontSize = [](BtlTalk& talk, int32_t size) { talk.fontSize = size; };
    hud.messageDelay = [](BtlTalk& talk, int32_t delay) { talk.delay = delay; };
    BtlHudNatives_SetServices(hud);
    g_BtlLoopServices.stepMessageList = BtlTalk_Step;
}
