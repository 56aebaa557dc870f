/*
 * Shows a character as an animated figure. A slot borrows an avatar from the shared set, lists the
 * motions it has, composes a palette of its own and moves its cursor one step per Draw; the pair
 * forwards motion, restart and draw calls to its two slots. The slot keeps a plain pointer to the
 * avatar, so the set must keep that entry alive until the slot is reset or loads something else.
 */
#include "online/rows/chara_pair.h"

#include "gfx/dx_math.h"
#include "online/res/avatar_set.h"
#include "sprite/chara_light_draw.h"
#include "sprite/kdx6_draw.h"

namespace {

// The cell cache keeps each character's frames apart from the battle's.
constexpr uint32_t kPairCacheKey = 10000;

// The side's first loaded avatar of the character: side 0 holds the even
// entries, side 1 the odd ones.
CharaDataSetBox* SideAvatar(int32_t chara, int32_t side) {
    if (side != 0 && side != 1) return nullptr;
    NetAvatarSet& set = NetAvatarSet_Get();
    for (size_t n = size_t(side); n < set.entries.size(); n += kNetAvatarsPerChara) {
        NetAvatarEntry& entry = set.entries[n];
        if (entry.loaded && entry.charaId == chara && entry.holder) return entry.holder.get();
    }
    return nullptr;
}

}  // namespace

int32_t NetCharaPair_SlotOffsetX(int32_t slot, int32_t facing) {
    if (facing != 0 && facing != 1) return 0;
    // Left when slot and facing are both 0 or both 1: slot 1 at facing 1 compares false with false
    // and gives -14, while slot 0 at facing 1 gives +14.
    const int32_t towards = (slot == 0) == (facing == 0) ? -1 : 1;
    return towards * kNetPairOffsetX;
}

int32_t NetCharaPair_SlotOffsetY(int32_t slot, int32_t facing) {
    if (facing != 0 && facing != 1) return 0;
    // The height does not swap with the facing: slot 0 gets +4 and slot 1 gets -4 for both valid
    // facings.
    return slot == 0 ? kNetPairOffsetY : -kNetPairOffsetY;
}

void NetCharaPairSlot::Load(int32_t chara, const NetMemberSlotParam& setting, int32_t side) {
    if (loaded_ && chara_ == chara && setting_.Equals(setting)) return;
    Reset();
    loaded_ = true;
    chara_ = chara;
    setting_ = setting;
    holder_ = SideAvatar(chara, side);
    if (!holder_) return;
    CCharaDataSet& set = holder_->set;
    // The cut pages' textures; the palette is the slot's own.
    set.CreateTextures(false);
    cursor_ = Kdx6AnimCursor{};
    cursor_.data = set.data.patterns;
    // A pattern counts as existing when it has a frame 0. Positions in the list are therefore not
    // pattern numbers: with patterns 0, 1 and 4 present, position 2 plays pattern 4.
    if (cursor_.data)
        for (int32_t pattern = 0; pattern < kNetPairMotions; ++pattern)
            if (Kdx6Draw_GetFrame(&cursor_, pattern, 0)) motions_.push_back(pattern);
    // Puts the cursor on a real frame at once. lastShown_ is still -1 from Reset, so the first
    // Draw starts the selected motion afresh.
    if (!motions_.empty()) StartMotion(motions_.front());
    hasPalette_ = NetCharaPalette_Compose(chara, &set.palette, setting, composer_, paletteTexture_);
}

void NetCharaPairSlot::Reset() {
    paletteTexture_.ReleaseTexture();
    paletteTexture_.SetPixels({});
    hasPalette_ = false;
    composer_.Clear();
    loaded_ = false;
    chara_ = -1;
    setting_.Clear();
    holder_ = nullptr;
    motions_.clear();
    current_ = 0;
    lastShown_ = -1;
    cursor_ = Kdx6AnimCursor{};
}

// A pattern without a frame 0 leaves the cursor as it was. Otherwise pending pattern and frame are
// dropped, so that nothing from the old motion carries over, and the new one is stepped once.
void NetCharaPairSlot::StartMotion(int32_t pattern) {
    if (!cursor_.data || !Kdx6Draw_GetFrame(&cursor_, pattern, 0)) return;
    cursor_.pattern = pattern;
    cursor_.frame = 0;
    cursor_.pendingPattern = -1;
    cursor_.pendingFrame = -1;
    Kdx6Draw_RestartFrame(&cursor_);
    Kdx6StepEvents events;
    KDX6_FrameStep(&cursor_, &events);
}

void NetCharaPairSlot::SelectMotion(int32_t position, bool restart) {
    if (!loaded_ || position < 0 || size_t(position) >= motions_.size()) return;
    current_ = position;
    // -1 equals no valid position, so the next Draw takes its start branch even for the motion
    // already playing. Without restart, choosing the same position lets it run on.
    if (restart) lastShown_ = -1;
}

void NetCharaPairSlot::RestartAnimation() {
    // Restarts the pattern under the cursor; a motion selected but not yet drawn is still started
    // by the next Draw.
    if (loaded_ && !motions_.empty()) StartMotion(cursor_.pattern);
}

void NetCharaPairSlot::Draw(int32_t x, int32_t y, int32_t facing, int32_t layer, DxDrawList* list) {
    if (!holder_ || !cursor_.data || !hasPalette_) return;
    // Start or step, not both: StartMotion already makes one step, so a second one here would skip
    // ahead on the first frame.
    if (current_ != lastShown_ && size_t(current_) < motions_.size()) {
        StartMotion(motions_[size_t(current_)]);
        lastShown_ = current_;
    } else {
        Kdx6StepEvents events;
        KDX6_FrameStep(&cursor_, &events);
    }
    DrawCurrent(x, y, facing, layer, list);
}

void NetCharaPairSlot::DrawCurrent(int32_t x, int32_t y, int32_t facing, int32_t layer, DxDrawList* list) {
    if (!holder_ || !cursor_.data || !hasPalette_) return;
    CCharaDataSet& set = holder_->set;
    const Kdx6FrameView view = Kdx6FrameView_FromCursor(cursor_);
    Kdx6DrawRequest request;
    request.drawList = list;
    request.layerNumbers.fill(layer);
    request.view = &view;
    request.data = set.data.patterns;
    request.cuts = set.data.cuts;
    request.paletteTexture = paletteTexture_.Texture();
    // Leaves the low 16 bits free below the character's number: character 5 gives 10005 << 16,
    // which is 0x27150000.
    request.cacheKeyBase = uint32_t(chara_ + kPairCacheKey) << 16;
    const DxMatrix mirror = DxMatrix_Scaling(facing == 1 ? -1.0f : 1.0f, 1.0f, 1.0f);
    // The mirror comes before the move, so the figure flips about its own origin and x itself is
    // not negated. The request points to this local matrix and to the local view, which live only
    // until the function returns.
    const DxMatrix place = DxMatrix_Multiply(mirror, DxMatrix_Translation(float(x), float(y), 0));
    request.flat = &place;
    CharaLight_Draw(&request, nullptr, 0, 0, 0);
}

void NetCharaPair::Load(int32_t kind, const NetMemberSlotParam& setting, int32_t side) {
    if (loaded_ && kind_ == kind && setting_.Equals(setting)) return;
    Clear();
    loaded_ = true;
    kind_ = kind;
    setting_ = setting;
    // Clear has emptied slot 1 and only slot 0 is filled here, so a caller that wants two figures
    // loads Slot(1) after this call.
    first_.Load(kind, setting, side);
}

void NetCharaPair::Clear() {
    loaded_ = false;
    kind_ = -1;
    setting_.Clear();
    first_.Reset();
    second_.Reset();
}

void NetCharaPair::RestartAnimations() {
    first_.RestartAnimation();
    second_.RestartAnimation();
}

void NetCharaPair::SelectMotion(int32_t position, bool restart) {
    first_.SelectMotion(position, restart);
    second_.SelectMotion(position, restart);
}

void NetCharaPair::Draw(int32_t x, int32_t y, int32_t facing, int32_t layer, DxDrawList* list) {
    if (!loaded_) return;
    if (!second_.Loaded()) {
        first_.Draw(x, y, facing, layer + 1, list);
        return;
    }
    for (int32_t slot = 0; slot < 2; ++slot)
        Slot(slot).Draw(x + NetCharaPair_SlotOffsetX(slot, facing), y + NetCharaPair_SlotOffsetY(slot, facing),
                        facing, layer + 1, list);
}
