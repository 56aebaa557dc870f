/*
 * Steps the offset that slides a caption's line in and out, and holds the maker that captions get
 * a slide from, the switch that lets slides move and the shared top layer. All three are
 * file-level state, so a change reaches each caller.
 */
#include "online/ui/caption_slide.h"

#include <algorithm>

namespace {
NetCaptionSlideMaker g_maker = nullptr;
int32_t g_topLayer = 0;
// The caption slide's shared set: the online resources activate it empty,
// so an active slide only has its offset to step.
bool g_setActive = false;

constexpr int32_t kSlideFrom = 200;
constexpr int32_t kSlideSteps = 7;
constexpr float kSlideParam = 0.9f;

}  // namespace

void NetCaptionSlide::Open() {
    // Also drops a close request left from an earlier round.
    Clear();
    offset.StartInt(kSlideFrom, 0, kSlideSteps, kSlideParam);
    state = kNetSlideOpening;
}

void NetCaptionSlide::Update() {
    if (g_setActive) state = PosMover_StepRound(offset, state, closeRequest);
}

void NetCaptionSlide::Clear() {
    offset.Reset();
    offset.solve = true;
    state = kNetSlideIdle;
    closeRequest = false;
}

int32_t NetCaptionSlide::Offset() const {
    // The clamp keeps the reported offset within 0-200 even where the mover's position lies
    // outside it.
    return state == kNetSlideIdle ? 0 : std::clamp(int32_t(offset.pos), 0, kSlideFrom);
}

std::unique_ptr<NetCaptionSlideBase> NetCaptionSlide_New() { return std::make_unique<NetCaptionSlide>(); }

void NetCaptionSlide_ActivateSet() { g_setActive = true; }
void NetCaptionSlide_ReleaseSet() { g_setActive = false; }
bool NetCaptionSlide_SetActive() { return g_setActive; }

void NetCaptionSlide_SetMaker(NetCaptionSlideMaker maker) { g_maker = maker; }

std::unique_ptr<NetCaptionSlideBase> NetCaptionSlide_Make() { return g_maker ? g_maker() : nullptr; }

int32_t& NetCaption_TopLayerRef() { return g_topLayer; }

void NetCaption_ResetTopLayer() { g_topLayer = 0; }
