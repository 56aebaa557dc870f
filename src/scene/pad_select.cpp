/*
 * Lets pads move from a middle column to the left or right side and confirm there, which decides
 * the pad of each player. Reset comes first, then StartLoad, then Update every frame: it goes
 * through loading, choosing, a short hold and a fade out, and leaves the outcome in result. A
 * worker thread only reads the image files; the textures are made inside Update. The choices reach
 * g_PlayerPadTable only through Commit, which the owner calls.
 */
#include "scene/pad_select.h"

#include <vector>

#include "files/dx_file.h"
#include "files/file_archiver.h"
#include "gfx/image_file.h"
#include "input/numpad_direction.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "scene/menu_sound.h"

int32_t g_PadSelectGlyphStyle = 0;

namespace {

constexpr PadSelectPoint kSidePosition[2] = {{232, 186}, {1048, 186}};
constexpr int32_t kColumnX = 640;
constexpr int32_t kColumnStep = 150;
constexpr int32_t kFadeFrames = 8;
constexpr int32_t kDecidedFrames = 30;
// A confirmed counter starts at 1 and grows by one a frame; it stops here, so it stays nonzero and
// cannot overflow.
constexpr int32_t kConfirmedCap = 10000;

constexpr const char* kFrameSheet = "grpdat/System/sys_controller00";
constexpr const char* kConsoleSheet = "grpdat/System/sys_controller_ps4";
constexpr const char* kOtherSheet = "grpdat/System/sys_controller_steam";

bool SelectPadPresent(int32_t pad) { return g_MenuPadInput && g_MenuPadInput->IsPadPresent(pad); }

// One sheet read whole by the loader; the texture is made on the game thread.
struct SheetFile {
    std::vector<uint8_t> bytes;
    bool Read(const char* baseName) {
        CDxFile* file = nullptr;
        if (!DxImage_OpenFile(baseName, &file)) return false;
        auto* data = static_cast<uint8_t*>(file->TakeData());
        // Copied out because the block goes back to the archiver on the next line. An empty file
        // leaves bytes empty and so counts as a failed read.
        if (data) bytes.assign(data, data + file->GetTransferred());
        FileArchiver_FreeData(data);
        file->Close();
        delete file;
        return !bytes.empty();
    }
};

CPadSelect g_padSelect;

// Half the way to the goal, or the whole last step.
void Approach(int32_t& value, int32_t goal) {
    // Division truncates toward zero, so this works in both directions: from 640 to 232 the first
    // step is -204, and a gap of 1 or -1 halves to 0 and is closed whole.
    const int32_t half = (goal - value) / 2;
    value += half != 0 ? half : goal - value;
}

}  // namespace

// Body writes the sheets and flags on the worker thread, so the game thread reads them only after
// a join, and the destructor joins before those members are destroyed.
class CPadSelect::Loader : public CSceneResourceThread {
public:
    ~Loader() override { SceneResourceThread_Join(this); }
    void Body() override {
        framesRead = frames.Read(kFrameSheet);
        picturesRead = pictures.Read(g_PadSelectGlyphStyle == 1 ? kConsoleSheet : kOtherSheet);
    }
    SheetFile frames;
    SheetFile pictures;
    bool framesRead = false;
    bool picturesRead = false;
};

CPadSelect& PadSelect_Get() { return g_padSelect; }

CPadSelect::CPadSelect() = default;

CPadSelect::~CPadSelect() { Release(); }

void CPadSelect::SetState(int32_t next) {
    state = next;
    // Each state counts its own frames from zero; Update adds one before stepping, so a state's
    // first step in a later frame sees 1.
    frame = 0;
}

PadSelectPoint CPadSelect::ColumnPosition(int32_t pad) const {
    int32_t before = 0;
    for (int32_t k = 0; k < pad; ++k) before += present[k] ? 1 : 0;
    // Centres the present pads on a 720-high screen: with three, the rows start at (720 - 450) / 2
    // - 32 = 103, then 253 and 403. Both present and presentCount must be up to date.
    return {kColumnX, (720 - kColumnStep * presentCount) / 2 + kColumnStep * before - 32};
}

void CPadSelect::UpdatePresence() {
    presentCount = 0;
    for (int32_t pad = 0; pad < kPadSelectPads; ++pad) {
        present[pad] = SelectPadPresent(pad) ? 1 : 0;
        presentCount += present[pad];
    }
    // A second loop, because ColumnPosition needs the final count and the flags of all lower pads.
    // A pad that vanished from a side also loses its confirmation here.
    for (int32_t pad = 0; pad < kPadSelectPads; ++pad) {
        if (!present[pad] && choice[pad] >= 0) PlaceInColumn(pad);
        // The column closes up as pads come and go.
        if (choice[pad] < 0) target[pad] = ColumnPosition(pad);
    }
}

void CPadSelect::Reset(int32_t newMode) {
    mode = newMode;
    presentCount = 0;
    result = kPadSelectRunning;
    decidedSide = 0;
    if (newMode != kPadSelectOff) {
        // Both players are without a pad from here until Commit; a cancelled selection does not
        // put the old ones back.
        g_PlayerPadTable.pad[0] = g_PlayerPadTable.pad[1] = kNoPad;
        confirmed[0] = confirmed[1] = 0;
    }
    for (int32_t pad = 0; pad < kPadSelectPads; ++pad) {
        choice[pad] = -1;
        present[pad] = 0;
    }
    UpdatePresence();
    // Position and target start equal, so nothing slides in on the first frames.
    for (int32_t pad = 0; pad < kPadSelectPads; ++pad) pos[pad] = target[pad] = ColumnPosition(pad);
    SetState(kPadSelectInactive);
}

void CPadSelect::StartLoad() {
    if (!loader) loader = new Loader;
    // A loader kept from an earlier load may still be running, and must end before it is started
    // again.
    SceneResourceThread_Join(loader);
    loader->owner = this;
    loaderDone = 0;
    SetState(SceneResourceThread_Start(loader) ? kPadSelectLoading : kPadSelectFailed);
}

bool CPadSelect::MakeTextures() {
    if (loader->framesRead && !frameSheet)
        frameSheet = DxTex_CreateFromMemory(loader->frames.bytes.data(), uint32_t(loader->frames.bytes.size()));
    if (loader->picturesRead && !pictureSheet)
        pictureSheet = DxTex_CreateFromMemory(loader->pictures.bytes.data(), uint32_t(loader->pictures.bytes.size()));
    loader->frames.bytes.clear();
    loader->pictures.bytes.clear();
    // One sheet is enough to go on; only the lack of both fails the load.
    loaded = frameSheet || pictureSheet ? 1 : 0;
    return loaded != 0;
}

void CPadSelect::StepLoading() {
    // The fade runs while the files are still being read: frame 4 gives 4 * 255 / 8 = 127.
    // Choosing starts once both the fade and the load are done.
    alpha = frame >= kFadeFrames ? 255 : frame * 255 / kFadeFrames;
    if (!loaderDone) {
        if (!loader || SceneResourceThread_IsRunning(loader)) return;
        SceneResourceThread_Join(loader);
        loaderDone = 1;
        if (loader->status < 0 || !MakeTextures()) {
            SetState(kPadSelectFailed);
            return;
        }
    }
    if (frame >= kFadeFrames) SetState(kPadSelectChoosing);
}

bool CPadSelect::IsSideFree(int32_t side) const {
    for (int32_t pad = 0; pad < kPadSelectPads; ++pad) {
        if (choice[pad] == side) return false;
        // In the modes for a single pad, one pad on either side closes both sides to the others.
        if ((mode == kPadSelectOneSide || mode == kPadSelectPlayer1Only) && choice[pad] >= 0) return false;
    }
    return true;
}

void CPadSelect::PlaceInColumn(int32_t pad) {
    if (pad < 0 || pad >= kPadSelectPads) return;
    // Must come before choice is cleared, as the old side is the index.
    if (choice[pad] >= 0) confirmed[choice[pad]] = 0;
    choice[pad] = -1;
    target[pad] = ColumnPosition(pad);
}

void CPadSelect::Confirm(int32_t pad, int32_t side) {
    confirmed[side] = 1;
    // Skips the rest of the glide, so a confirmed pad stands exactly on its side.
    pos[pad] = target[pad] = kSidePosition[side];
}

void CPadSelect::StepPad(int32_t pad) {
    Approach(pos[pad].x, target[pad].x);
    Approach(pos[pad].y, target[pad].y);
    PadState view;
    PadState_Init(view);
    if (present[pad]) PadState_GetPadBase(view, pad);
    const uint8_t d = view.dir.newDir;
    const bool decide = PadState_CheckDecide(view, kPadTestPressed) != 0;
    const bool cancel = PadState_CheckCancel(view, kPadTestPressed) != 0;
    // Read once before any input is handled, so a pad moves one stage a frame: the press that
    // takes a side cannot also confirm it.
    const int32_t side = choice[pad];

    if (side < 0) {
        int32_t aim = -1;
        if (d == kDirLeft) {
            aim = 0;
        } else if (d == kDirRight) {
            aim = mode != kPadSelectPlayer1Only ? 1 : -1;
        } else if (decide && (IsSideFree(0) || IsSideFree(1))) {
            // Left is preferred. In player-1-only mode both sides are free or taken together, so
            // this cannot pick the right one.
            aim = IsSideFree(0) ? 0 : 1;
        } else if (cancel) {
            PlaceInColumn(pad);
            // Cancel from the column ends the whole selection for everyone, while cancel from a
            // side only sends that pad back.
            SetState(kPadSelectCancelling);
            MenuSound_Play(kMenuSoundBack);
            return;
        }
        if (aim >= 0 && IsSideFree(aim)) {
            choice[pad] = aim;
            target[pad] = kSidePosition[aim];
            MenuSound_Play(kMenuSoundMove);
        }
    } else if (!confirmed[side]) {
        if (decide) {
            Confirm(pad, side);
            if (mode == kPadSelectWithPartner) {
                // With a partner, one decide confirms both sides: the pad standing on the opposite
                // side is confirmed along with this one.
                for (int32_t other = 0; other < kPadSelectPads; ++other) {
                    if (other == pad || choice[other] != 1 - side) continue;
                    Confirm(other, 1 - side);
                    break;
                }
            }
            // Only the two-sided mode waits for the second confirmation; the others end on the
            // first.
            if (mode != kPadSelectBothSides || (confirmed[0] && confirmed[1])) {
                decidedSide = side;
                SetState(kPadSelectDecided);
            }
            MenuSound_Play(kMenuSoundConfirm);
        } else if (cancel || (side == 0 && d == kDirRight) || (side == 1 && d == kDirLeft)) {
            PlaceInColumn(pad);
            MenuSound_Play(kMenuSoundBack);
        }
    } else if (cancel) {
        // A confirmed pad ignores directions and goes back on cancel alone. This matters in the
        // two-sided mode, while the other side has yet to confirm.
        PlaceInColumn(pad);
        MenuSound_Play(kMenuSoundBack);
    }
}

void CPadSelect::StepChoosing() {
    // The loop ends as soon as a pad changes the state, so if pad 0 decides the selection, a
    // cancel from pad 1 in that frame is not read.
    for (int32_t pad = 0; pad < kPadSelectPads && state == kPadSelectChoosing; ++pad) StepPad(pad);
    if (state == kPadSelectChoosing && presentCount == 0) SetState(kPadSelectCancelling);
}

bool CPadSelect::IsSelectionValid() const {
    int32_t chosen = 0;
    for (int32_t pad = 0; pad < kPadSelectPads; ++pad) chosen += choice[pad] >= 0 ? 1 : 0;
    bool fits = true;
    // Checked again at the end of the fade because presence is still updated after the decision: a
    // pad unplugged meanwhile drops its side and the count no longer fits.
    if (mode == kPadSelectOneSide || mode == kPadSelectPlayer1Only) fits = chosen == 1;
    if (mode == kPadSelectBothSides) fits = chosen == 2;
    return fits && presentCount > 0;
}

void CPadSelect::StepClosing() {
    alpha = frame >= kFadeFrames ? 0 : 255 - frame * 255 / kFadeFrames;
    if (frame < kFadeFrames) return;
    // Reads the state, so it has to come before SetState. A fade that began as a cancel ends as
    // cancelled whatever the choices are.
    result = state == kPadSelectClosing && IsSelectionValid() ? kPadSelectDone : kPadSelectCancelled;
    alpha = 0;
    Release();
    SetState(kPadSelectInactive);
}

void CPadSelect::Update() {
    if (mode == kPadSelectOff) return;
    ++frame;
    for (int32_t& counter : confirmed)
        if (counter != 0 && counter < kConfirmedCap) ++counter;
    UpdatePresence();
    switch (state) {
    case kPadSelectLoading:
        StepLoading();
        break;
    case kPadSelectChoosing:
        StepChoosing();
        break;
    case kPadSelectDecided:
        if (frame >= kDecidedFrames) SetState(kPadSelectClosing);
        break;
    case kPadSelectClosing:
    case kPadSelectCancelling:
        StepClosing();
        break;
    case kPadSelectFailed:
        // Nothing leaves this state by itself; it lasts until Reset or StartLoad.
        result = kPadSelectCancelled;
        break;
    default:
        break;
    }
}

void CPadSelect::Release() {
    if (loader) {
        // The thread must have ended before its object is deleted. The choices are left alone, so
        // Commit still works after closing has released everything.
        SceneResourceThread_Join(loader);
        delete loader;
        loader = nullptr;
    }
    DxTex_Release(frameSheet);
    DxTex_Release(pictureSheet);
    frameSheet = pictureSheet = nullptr;
    loaded = 0;
}

void CPadSelect::Commit() {
    for (int32_t pad = 0; pad < kPadSelectPads; ++pad)
        if (choice[pad] >= 0) g_PlayerPadTable.pad[choice[pad]] = pad;
}

int32_t CPadSelect::FindNewPad() const {
    for (int32_t pad = 0; pad < kPadSelectPads; ++pad) {
        // Uses the presence flags last taken by Reset or Update, and skips pads the two players
        // already hold. The lowest matching pad wins.
        if (!present[pad] || pad == g_PlayerPadTable.pad[0] || pad == g_PlayerPadTable.pad[1]) continue;
        PadState view;
        PadState_Init(view);
        PadState_GetPadBase(view, pad);
        if (PadState_CheckSubButton(view, kPadTestPressed)) return pad;
    }
    return -1;
}
