/*
 * Shows an ending's last pictures in turn: each is held, faded out and followed by the next fading
 * in, and the last stays up. Load decodes the images and hands them over for the texture slots,
 * Start puts up the first, and Step advances one frame per call. TryEnd can finish the run early
 * once Step has made it skippable. Load takes its count from the current record, so that index
 * must be set first.
 */
#include "talk/ending/last_pictures.h"

#include <cstdio>
#include <string>

#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "talk/talk_start_resources.h"

namespace {
constexpr int32_t kUsedBit = int32_t(0x80000000u);

void StartFade(LastPictureFade& fade, int32_t start, int32_t change, int32_t frames) {
    fade.visible = true;
    fade.start = start;
    fade.change = change;
    // A fade of no frames is already complete.
    fade.duration = frames < 1 ? 1 : frames;
    fade.counter = frames < 1 ? 1 : 0;
}
}  // namespace

int32_t TalkLastPictures::Load(const std::atomic<bool>& cancel, TalkHandOver& handOver) {
    // Cancelling is checked once, before any decoding. The results are 1 for cancelled, -1 for a
    // failed decode and 0 for done.
    if (cancel) return 1;
    const int32_t count = EndingCg_Current().pictureCount;
    for (int32_t i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/ed_last%02d", i);
        ImagePixels pixels;
        if (!DxImage_Decode((std::string(kEndingFolder) + name).c_str(), &pixels)) return -1;
        // The slot's address goes along with the pixels, so this object must stay in place until
        // the slot is filled.
        handOver.AddPicture(std::move(pixels), &textures[i]);
    }
    return 0;
}

void TalkLastPictures::Start() {
    current = 0;
    frames = 0;
    for (LastPictureFade& fade : fades) fade = LastPictureFade{};
    // The first picture starts at full alpha, with its fade already complete.
    fades[0] = {true, 255, 0, 1, 1};
    timer = 0;
    state = kHolding;
}

void TalkLastPictures::Step(const EndingCgInfo& info) {
    // Counts across pictures, not per picture: a skipDelay of 60 opens skipping on the 60th step.
    if (state >= kHolding && state <= kFadingIn && ++frames == info.skipDelay) skippable = true;
    for (LastPictureFade& fade : fades)
        if (fade.visible && fade.counter < fade.duration) ++fade.counter;
    // Taken after the counters moved, so a fade that completes in this step is acted on in this
    // step.
    LastPictureFade& now = fades[current];
    switch (state) {
    case kHolding:
        // With holdFrames 240 the picture changes state on the 240th step.
        if (++timer < info.holdFrames) return;
        // The last picture gets no fade out; it goes straight to kDone.
        if (current + 1 < info.pictureCount && current + 1 < kEndingMaxPictures) {
            timer = 0;
            state = kFadingOut;
            StartFade(now, 255, -255, info.fadeFrames);
        } else {
            state = kDone;
        }
        return;
    case kFadingOut:
        if (!now.Done()) return;
        timer = 0;
        // From here now still refers to the old picture, so the new fade is reached through
        // current.
        ++current;
        state = kFadingIn;
        StartFade(fades[current], 0, 255, info.fadeFrames);
        return;
    case kFadingIn:
        if (!now.Done()) return;
        timer = 0;
        state = kHolding;
        return;
    default: return;
    }
}

bool TalkLastPictures::TryEnd(int32_t* padValue) {
    if (state == kDone || !skippable) return false;
    // The value is kept before the used bit is set. A value that already carries the bit is not 1,
    // so the same press cannot end the pictures twice.
    const int32_t value = *padValue;
    *padValue |= kUsedBit;
    if (value != 1) return false;
    state = kDone;
    return true;
}

void TalkLastPictures::Draw(const EndingCgInfo& info) const {
    // kDone still draws, which keeps the last picture on screen until Reset.
    if (state == kOff) return;
    for (int32_t i = 0; i < info.pictureCount && i < kEndingMaxPictures; ++i) {
        if (!textures[i]) continue;
        const int32_t alpha = fades[i].visible ? fades[i].Alpha() : 0;
        // Alpha 128 gives 0x80FFFFFF, the picture's own colours at half strength.
        const uint32_t colour = uint32_t(alpha & 0xFF) << 24 | 0xFFFFFFu;
        const int32_t w = DxTex_GetSurfaceWidth(textures[i]), h = DxTex_GetSurfaceHeight(textures[i]);
        DrawList_AddTexRect(nullptr, textures[i], 0, 0, w, h, 0, 0, w, h, colour, 0, layer, 1);
    }
}

bool TalkLastPictures::IsAllLoaded(const EndingCgInfo& info) const {
    // Having no pictures counts as not loaded.
    if (info.pictureCount <= 0) return false;
    for (int32_t i = 0; i < info.pictureCount && i < kEndingMaxPictures; ++i)
        if (!textures[i]) return false;
    return true;
}

void TalkLastPictures::Release() {
    for (DxTexHandle& texture : textures) {
        DxTex_Release(texture);
        // An emptied slot is skipped by Draw and makes IsAllLoaded answer false.
        texture = nullptr;
    }
}

// Goes further than Start: it also drops the textures, the skippable flag and any changed layer.
void TalkLastPictures::Reset() {
    Release();
    state = kOff;
    skippable = false;
    frames = timer = current = 0;
    for (LastPictureFade& fade : fades) fade = LastPictureFade{};
    layer = kLastPicturesLayer;
}
