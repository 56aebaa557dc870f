// How the talk lays its message out: the character pictures' layers, the
// partner that makes room for an arriving character or slides in behind a
// leaving one, where the message page sits, the interpreter's font metrics,
// the name plate's and easy message's feeds, and the page drawn again after
// the graphics device was reset.
#include <algorithm>
#include <vector>

#include "gfx/dx_device.h"
#include "gfx/render_target.h"
#include "talk/talk_chara_placement.h"
#include "talk/talk_engine.h"
#include "talk/talk_font_draw_info.h"
#include "talk/talk_message_config.h"

namespace {
constexpr int32_t kPageStepWidth = 12;
// Partners share a side: slots 0 and 2, 1 and 3; slot 4 has none.
constexpr int32_t kPartners[5] = {2, 3, 0, 1, -1};

// The engine whose page a device reset draws again.
TalkEngine* g_restoredEngine = nullptr;

void Talk_OnDeviceRestored() {
    if (g_restoredEngine) g_restoredEngine->RestoreMessage();
}

struct HalfPositions {
    int32_t in, front, back;
};
HalfPositions HalfOf(bool left) {
    if (left)
        return {TalkConfig_CharaX(kTalkPosLeftIn), TalkConfig_CharaX(kTalkPosLeftFront),
                TalkConfig_CharaX(kTalkPosLeftBack)};
    return {TalkConfig_CharaX(kTalkPosRightIn), TalkConfig_CharaX(kTalkPosRightFront),
            TalkConfig_CharaX(kTalkPosRightBack)};
}
}  // namespace

void TalkEngine::InstallRestore() {
    g_restoredEngine = this;
    DxDevice_SetRestoredCallback(Talk_OnDeviceRestored);
}

void TalkEngine::RemoveRestore() {
    if (g_restoredEngine != this) return;
    g_restoredEngine = nullptr;
    DxDevice_SetRestoredCallback(nullptr);
}

namespace {
bool LayerTaken(const CTalkChara (&charas)[5], int32_t layer) {
    return std::any_of(std::begin(charas), std::end(charas),
                       [layer](const CTalkChara& c) { return c.HasTexture() && c.sprite.layer == layer; });
}

// Moves every shown character on layer n to n + step, making room on n +
// step first. The layers of five characters end the walk within five steps.
void MoveLayer(CTalkChara (&charas)[5], int32_t layer, int32_t step, int32_t depth) {
    if (depth > 5 || !LayerTaken(charas, layer)) return;
    MoveLayer(charas, layer + step, step, depth + 1);
    for (CTalkChara& chara : charas)
        if (chara.HasTexture() && chara.sprite.layer == layer) chara.sprite.layer = layer + step;
}
}  // namespace

void TalkEngine::PutCharaOnLayer(int32_t slot, int32_t layer, int32_t step) {
    if (slot < 0 || slot >= 5) return;
    charas[slot].sprite.layer = -1;
    MoveLayer(charas, layer, step, 0);
    charas[slot].sprite.layer = layer;
}

void TalkEngine::MoveCharacterTo(int32_t slot) {
    if (slot < 0 || slot >= 5 || kPartners[slot] < 0) return;
    CTalkChara& chara = charas[slot];
    CTalkChara& partner = charas[kPartners[slot]];
    if (!partner.HasTexture()) return;
    const TalkRoomResult room = TalkMakeRoom(chara.sprite.endX, partner.sprite.endX);
    if (!room.handled) return;
    chara.sprite.endX = room.standingX;
    if (chara.sprite.move.state == kTalkMoveIdle) chara.sprite.x = room.standingX;
    if (!room.redirect) return;
    const TalkPictureSprite& p = partner.sprite;
    partner.sprite.StartMove(kTalkCurveDecelerate, p.endX, p.endY, room.targetX, p.endY,
                             2 * chara.sprite.move.duration / 3);
}

void TalkEngine::StepCharacterIn(int32_t mode, int32_t slot) {
    if (mode != 1 && mode != 2) return;
    if (slot < 0 || slot >= 5 || kPartners[slot] < 0) return;
    const CTalkChara& leaving = charas[slot];
    CTalkChara& partner = charas[kPartners[slot]];
    if (!partner.HasTexture() || partner.sprite.move.state != kTalkMoveIdle) return;
    const int32_t x = leaving.sprite.x;
    if (x == kTalkScreenCentreX) return;
    const HalfPositions half = HalfOf(x < kTalkScreenCentreX);
    if (x != half.front && x != half.back) return;
    const int32_t frames = 3 * leaving.sprite.move.duration / 2;
    const TalkPictureSprite& p = partner.sprite;
    partner.sprite.StartMove(mode == 1 ? kTalkCurveDecelerate : kTalkCurveLinear, p.x, p.y, half.in, p.y, frames);
    if (mode == 2) partner.sprite.move.state = kTalkMoveLinear;
}

void TalkEngine::PlaceMessage() {
    if (arcadeLayout) {
        page.drawX = TalkFontDrawInfo_Get(kTalkFontArcadeX);
        page.drawY = TalkFontDrawInfo_Get(kTalkFontArcadeY0) + TalkFontDrawInfo_Get(kTalkFontArcadeY1) +
                     TalkFontDrawInfo_Get(kTalkFontArcadeY2);
    } else {
        page.drawX = TalkConfig_Value(kTalkMessagePosX);
        page.drawY = TalkConfig_Value(kTalkMessagePosY);
    }
    page.pieceWidth = kPageStepWidth;
    page.layer = kTalkPageLayer;
}

void TalkEngine::RestoreMessage() {
    restoring = true;
    if (page.sheetWidth > 0) page.RestoreTexture();
    namePlate.Restore();
    easyMessage.Restore();
    // The page's own text again: what the passes drew, tags of colour kept,
    // without looking for speaker lines.
    const std::string& pageText = draw.PageText();
    std::vector<char> text(pageText.begin(), pageText.end());
    text.push_back(0);
    draw.ResetPage();
    draw.SetPlainMode(true);
    draw.LayOutText(text.data(), uint32_t(text.size() - 1));
    draw.SetPlainMode(false);
    if (state != kTalkBackLog && state != kTalkPauseMenu) fullLength = page.CountRevealSteps() * 100;
    if (!nameText.empty()) namePlate.SetText(nameText.c_str(), nameKind, nameParam);
    if (!easyText.empty()) easyMessage.SetText(easyText.c_str(), easyAlign, easyX, easyY, TalkSide());
    revealed = fullLength;
    backLog.Restore();
    restoring = false;
}

void TalkEngine::SetNamePlate(const char* name, int32_t a, int32_t) {
    // Narration: the speaker line is read past, and nobody is named.
    if (namePlateDisabled) return;
    nameText = name ? name : "";
    backLog.SetPendingSpeaker(nameText.c_str());
    nameKind = a;
    nameParam = TalkNamePlateParam{};
    nameParam.side = TalkSide();
    namePlate.SetText(nameText.c_str(), nameKind, nameParam);
}

void TalkEngine::ForgetNamePlate() {
    nameText.clear();
    namePlate.ClearText();
}

void TalkEngine::DisableNamePlate(int32_t v) {
    namePlateDisabled = v;
    if (v) {
        // The pages from here on have no speaker, in the back log too.
        namePlate.ClearText();
        backLog.SetPendingSpeaker("");
    } else if (!nameText.empty()) {
        namePlate.SetText(nameText.c_str(), nameKind, nameParam);
    }
}

void TalkEngine::EasyMessageSetup(const int32_t values[7]) {
    RenderEasyMessage(values[0], values[1], values[2], values[3], values[4], values[5], values[6]);
}

void TalkEngine::RenderEasyMessage(int32_t baseHeight, int32_t rubyHeight, int32_t emphasisHeight,
                                   int32_t emphasisOffset, int32_t lineHeight, int32_t widthFactor,
                                   int32_t heightFactor) {
    // Making the page clears it on the device, which binds it as the target:
    // whatever the frame had bound is bound again afterwards.
    CDxTargetArray bound;
    DxRenderTargets_Save(1, &bound, 0);
    easyMessage.Setup(baseHeight, rubyHeight, emphasisHeight, emphasisOffset, lineHeight, widthFactor, heightFactor);
    DxRenderTargets_Restore(&bound, 0);
    bound.ReleaseAll();
}

void TalkEngine::SetEasyMessage(const char* text, int32_t align, int32_t x, int32_t y) {
    easyMessage.SetText(text, align, x, y, TalkSide());
    if (restoring) return;
    easyText = text ? text : "";
    easyAlign = align;
    easyX = x;
    easyY = y;
}

bool TalkEngine::FindTextPair(int32_t id, std::string* first, std::string* second) {
    const TalkTextRow* row = tables.FindText(id);
    if (!row) return false;
    *first = row->first;
    *second = row->second;
    return true;
}

void TalkEngine::GlyphOffsets(int32_t pair, int32_t* x, int32_t* y) {
    *x = TalkFontDrawInfo_Get(pair == 0 ? kTalkFontGlyphX : kTalkFontLargeGlyphX);
    *y = TalkFontDrawInfo_Get(pair == 0 ? kTalkFontGlyphY : kTalkFontLargeGlyphY);
}
