/*
 * Keeps one player's id in a texture and fades it out and in as the wanted player changes. Update
 * chooses the player and clears the painted flag; the next Draw then paints, and later draws just
 * copy the texture. Open has to come first, since it creates the texture and sets the waiting
 * state.
 */
#include "online/screens/room/account_id_plate.h"

#include "online/ui/net_font.h"

void NetAccountIdPlate::Open(int32_t plateSide) {
    Release();
    side = plateSide;
    texture_.Create(kTextureSize, kTextureSize);
    state = kPlateWaiting;
}

void NetAccountIdPlate::Release() {
    texture_.ReleaseAndClear();
    shown = NetPlayerRef{};
    next = NetPlayerRef{};
    pending = false;
    painted_ = false;
    fade.Reset();
}

void NetAccountIdPlate::Update(const NetPlayerRef& wanted) {
    switch (state) {
    case kPlateWaiting:
        // The player noted when the fade out began is taken even if the wanted one has changed
        // since; that change is noticed once the plate is shown.
        if (pending) {
            shown = next;
            pending = false;
        } else if (!wanted.present) {
            return;
        } else {
            shown = wanted;
        }
        painted_ = false;
        fade.Start(0.0f, float(kTextureSize), kFadeSteps, 1.0f);
        state = kPlateFadingIn;
        break;
    case kPlateFadingIn:
        fade.Update();
        if (fade.AtRest()) state = kPlateShown;
        break;
    case kPlateShown:
        if (wanted.idRef.accountId == shown.idRef.accountId) break;
        next = wanted;
        pending = true;
        fade.PlayBack();
        state = kPlateFadingOut;
        break;
    case kPlateFadingOut:
        fade.Update();
        if (fade.AtRest()) state = kPlateWaiting;
        break;
    default: break;
    }
}

uint32_t NetAccountIdPlate::Alpha() const {
    if (shown.idRef.accountId == 0) return 0;
    // A fade position of 256 gives 127.
    return uint32_t(int32_t(fade.pos * 255.0f / float(kTextureSize)));
}

void NetAccountIdPlate::Paint() {
    DxDrawList* list = texture_.BeginDraw();
    // The painted flag stays false here, so the next Draw tries again.
    if (!list) return;
    if (shown.idRef.accountId != 0) {
        // These lists are global, so they are saved and put back; otherwise later text would go to
        // this texture.
        DxDrawList* const textList = g_NetFontState.textDrawList;
        DxDrawList* const iconList = g_NetFontState.iconDrawList;
        NetFont_SetTextAndIconDrawList(list);
        if (side == kPlateLeft) NetMenu_DrawAccountIdRight(kLeftTextEnd, kTextY, shown, 0);
        else NetMenu_DrawPlatformIconAndId(kRightTextStart, kTextY, shown, 0xFF, 0);
        g_NetFontState.textDrawList = textList;
        g_NetFontState.iconDrawList = iconList;
    }
    texture_.EndDraw();
    painted_ = true;
}

void NetAccountIdPlate::Draw(int32_t centreX) {
    if (state < kPlateFadingIn || state > kPlateFadingOut) return;
    if (!painted_) Paint();
    // With a centre of 640 the left texture is placed at 138, so its text ends at 640.
    const int32_t x = side == kPlateLeft ? centreX - kLeftTextEnd : centreX - kRightTextStart;
    texture_.QueueCopyRect(nullptr, x, kDrawY, kTextureSize, kTextureSize, 0, 0, kTextureSize, kTextureSize, kLayer,
                           Alpha());
}
