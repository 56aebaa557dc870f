/*
 * Adapts the fighter's two picture slots to the interface the illustration switcher works through,
 * so an entry number is a slot number and a pose is a slot's state. The queries read the slot
 * itself, while requests, pose changes and loading go on to the slot functions. One shared
 * switcher runs over this adapter, and the reset at the end puts it and both slots back to their
 * starting state.
 */
#include "online/res/chara_picture_entries.h"

#include "online/res/chara_picture.h"

namespace {

// The switcher's entries are the picture slots, its poses their states.
class PictureEntries final : public NetIllustEntries {
public:
    bool Holding(int32_t entry) const override {
        const NetCharaPictureSlot* slot = NetCharaPicture_Get(entry);
        // A slot that is still loading, or an entry with no slot, is neither holding nor free.
        return slot && slot->loadState.load(std::memory_order_acquire) == kNetPictureReady;
    }
    bool Free(int32_t entry) const override {
        const NetCharaPictureSlot* slot = NetCharaPicture_Get(entry);
        return slot && slot->loadState.load(std::memory_order_acquire) == kNetPictureFree;
    }
    int32_t Pose(int32_t entry) const override {
        const NetCharaPictureSlot* slot = NetCharaPicture_Get(entry);
        return slot ? slot->state : kNetPictureHidden;
    }
    bool ReturnPending(int32_t entry) const override {
        const NetCharaPictureSlot* slot = NetCharaPicture_Get(entry);
        return slot && slot->requestReturn;
    }
    void Animate() override { NetCharaPicture_StepAll(); }
    void RequestEnter(int32_t entry) override { NetCharaPicture_RequestEnter(entry); }
    void RequestLeave(int32_t entry) override { NetCharaPicture_RequestLeave(entry); }
    void RequestReturn(int32_t entry) override { NetCharaPicture_RequestReturn(entry); }
    void RequestHold(int32_t entry) override { NetCharaPicture_RequestHold(entry); }
    void SetPose(int32_t entry, int32_t pose) override {
        switch (pose) {
        case kNetPictureIdle: return NetCharaPicture_StartIdle(entry);
        case kNetPictureEntering: return NetCharaPicture_StartEnter(entry);
        case kNetPictureTurning: return NetCharaPicture_StartTurn(entry);
        case kNetPictureHeld: return NetCharaPicture_StartHold(entry);
        case kNetPictureTurningBack: return NetCharaPicture_StartReturn(entry);
        case kNetPictureLeaving: return NetCharaPicture_StartLeave(entry);
        // Hidden, and any value outside the states above, takes the picture away at once.
        default: return NetCharaPicture_Hide(entry);
        }
    }
    void Release(int32_t entry) override { NetCharaPicture_Reset(entry); }
    void Read(int32_t entry, int32_t id) override { NetCharaPicture_Read(entry, id); }
    void Install(int32_t entry) override {
        NetCharaPicture_Install(entry);
        // A reset slot starts out not visible, so the fighter just installed is switched on here.
        if (NetCharaPictureSlot* slot = NetCharaPicture_Get(entry)) slot->visible = true;
    }
};

PictureEntries g_pictureEntries;

}  // namespace

NetMenuIllustSwitcher& NetMenuPictures_Switcher() {
    static NetMenuIllustSwitcher switcher(&g_pictureEntries);
    return switcher;
}

void NetMenuPictures_Reset() {
    NetMenuIllustSwitcher& switcher = NetMenuPictures_Switcher();
    // The loader may still be reading a file into a slot, so it has to end before the slots are
    // reset below.
    SceneResourceThread_Join(&switcher.loader);
    switcher.state = kNetIllustIdle;
    switcher.hide = switcher.hideAll = switcher.turn = switcher.returnBack = switcher.hold = false;
    // -1 stands for no entry; both slots are about to be emptied, so neither number may outlive
    // them.
    switcher.oldEntry = switcher.newEntry = -1;
    NetCharaPicture_ReleaseAll();
}
