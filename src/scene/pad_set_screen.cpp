#include "scene/pad_set_screen.h"

#include <vector>

#include "files/dx_file.h"
#include "files/file_archiver.h"
#include "input/pad_config.h"
#include "scene/sys_window.h"
#include "sprite/pani_anime_build.h"
#include "sprite/pat_file.h"

namespace {
constexpr int32_t kScreenCentreX = 640;
constexpr int32_t kScreenCentreY = 360;
constexpr int32_t kCursorFrames = 6;
constexpr int32_t kCursorFrameTime = 8;
}  // namespace

// Reads the pattern file whole; the game thread, which owns the device,
// turns it into patterns and textures.
class CPadSetScreen::Loader : public CSceneResourceThread {
public:
    ~Loader() override { SceneResourceThread_Join(this); }
    void Body() override {
        bytes.clear();
        CDxFile file;
        if (!file.Open(kPadSetCursorPattern)) return;
        bytes.resize(file.GetSize());
        file.Read(bytes.data(), uint32_t(bytes.size()), uint32_t(bytes.size()));
        bytes.resize(file.GetTransferred());
    }
    std::vector<uint8_t> bytes;
};

CPadSetScreen::CPadSetScreen(int32_t pageKind) : page(OptionPage_Create(pageKind)), loader(std::make_unique<Loader>()) {}

CPadSetScreen::~CPadSetScreen() { Release(); }

void CPadSetScreen::StartLoad() {
    SceneResourceThread_Join(loader.get());
    if (!page) {
        state = kPadSetDone;
        return;
    }
    page->BuildItems();
    loader->owner = this;
    loaded = 0;
    frame = 0;
    state = SceneResourceThread_Start(loader.get()) ? kPadSetLoading : kPadSetDone;
}

void CPadSetScreen::BuildCursor() {
    animations.Release();
    if (!loader->bytes.empty())
        patterns.Adopt(PAniData_ParseMemory(loader->bytes.data(), loader->bytes.size(), true));
    loader->bytes.clear();
    CPaniData_Anime* cursor = PaniAnime_CreateNamed(&animations, &patterns, "cursor", kCursorFrames + 1);
    if (!cursor) return;
    PaniAnime_AddNumberedFrames("Cursor_%02d", cursor, 0, kCursorFrames, kCursorFrameTime);
    cursor->AddJumpToIndex(0);
    cursor->offsetX = kScreenCentreX;
    cursor->offsetY = kScreenCentreY;
    cursor->priority = layer;
    cursor->visible = 1;
    loaded = 1;
}

void CPadSetScreen::PreparePage() {
    page->SetLayer(layer);
    page->SetTextures(SysWinSkin_Get(kSysWinSkin), SysGlyph_GetTexture(), SysWinSkin_Get(kSysWinTitle0));
    page->StartOpen(kOptionPageFadeSteps, kOptionInputAny);
}

void CPadSetScreen::StepLoading() {
    if (SceneResourceThread_IsRunning(loader.get())) return;
    SceneResourceThread_Join(loader.get());
    if (loader->status < 0) {
        state = kPadSetDone;
        return;
    }
    BuildCursor();
    PreparePage();
    state = kPadSetRunning;
    frame = 0;
}

int32_t CPadSetScreen::Update() {
    ++frame;
    switch (state) {
    case kPadSetLoading:
        StepLoading();
        break;
    case kPadSetRunning:
        animations.Update();
        if (page->Update() != kOptionPageStay) {
            page->StartClose();
            state = kPadSetClosing;
        }
        break;
    case kPadSetClosing:
        animations.Update();
        page->Update();
        if (page->IsClosed()) {
            state = kPadSetDone;
            OnDone();
        }
        break;
    case kPadSetDone:
        done = 1;
        break;
    default:
        break;
    }
    return 1;
}

void CPadSetScreen::Draw() {
    if (state != kPadSetRunning && state != kPadSetClosing) return;
    page->Draw();
    if (loaded) animations.Draw();
}

void CPadSetScreen::Release() {
    SceneResourceThread_Join(loader.get());
    animations.Release();
    patterns.Free();
    loaded = 0;
}

CPadSetCS::CPadSetCS(int32_t pad) : CPadSetScreen(kOptionPageController) {
    if (Page()) Page()->targetPad = pad;
}

void CPadSetCS::OnDone() { PadConfig_ApplySettings(); }

CKeyboardSetCS::CKeyboardSetCS() : CPadSetScreen(kOptionPageKeyboard) {}
