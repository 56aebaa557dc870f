#include "sound/sound_history.h"

#include <algorithm>

#include "sound/sound_device.h"
#include "sound/sound_effect_manager.h"

namespace {
constexpr int32_t kKeptFrames = 30;

struct HistoryState {
    bool enabled = false;
    int32_t liveFrame = -1;
    int32_t resimFrame = -1;
    int32_t rollbackCount = 0;
};
HistoryState g_history;

// A re-simulated play of a single-instance element that a later expected
// play had cut off, held until the re-simulation ends.
struct HeldPlay {
    SePlayRecord request;  // its list and element indexes filled in
    int32_t frame;
};
std::vector<HeldPlay> g_heldPlays;

CSoundEffect_Manager& Manager() { return SoundEffect_GetManager(); }

template <class Visit>
void ForEachElement(Visit&& visit) {
    CSoundEffect_Manager& manager = Manager();
    for (size_t list = 0; list < manager.lists.size(); ++list)
        for (const std::unique_ptr<CSoundEffect_Element>& element : manager.lists[list]->elements)
            if (element) visit(int32_t(list), *element);
}

// Drops a record. A queued play keeps its sound but forgets the record, so
// nothing points at a record that is gone.
void DropRecord(CSoundEffect_Element& element, const SePlayRecord& record) {
    for (const std::unique_ptr<SePendingPlay>& request : Manager().pending)
        if (request->record == &record) request->record = nullptr;
    element.history.Delete(record.poolIndex);
}

template <class Drop>
void DropRecordsWhere(CSoundEffect_Element& element, Drop&& drop) {
    for (size_t i = 0; i < element.history.Size(); ++i)
        if (const SePlayRecord* record = element.history.At(i); record && drop(*record))
            DropRecord(element, *record);
}

bool HasRecordAfter(const CSoundEffect_Element& element, int32_t frame, bool activeOnly) {
    for (size_t i = 0; i < element.history.Size(); ++i)
        if (const SePlayRecord* stored = element.history.At(i);
            stored && stored->frame > frame && (stored->active || !activeOnly))
            return true;
    return false;
}

// A single-instance element keeps only the record of its latest play, so a
// re-simulated frame may ask again for a play whose record a later play
// replaced. That play was heard and then cut off by the later one: sounding
// it now would restart the element out of time. It is held instead; when the
// re-simulation ends and no later play of the element is left (the later one
// belonged to the abandoned timeline), it starts then.
void HoldPlay(const SePlayRecord& request, int32_t frame) {
    std::erase_if(g_heldPlays, [&request](const HeldPlay& held) {
        return held.request.listIndex == request.listIndex && held.request.elementIndex == request.elementIndex;
    });
    g_heldPlays.push_back({request, frame});
}

SePlayRecord* Add(CSoundEffect_Element& element, const SePlayRecord& record) {
    return element.history.Add(record, SoundHistory_CurrentFrame());
}

// A single-instance element keeps only its latest play (the echoes of
// matched plays stay until the history is reset).
SePlayRecord* Replace(CSoundEffect_Element& element, const SePlayRecord& record, int32_t frame) {
    if (element.type != 1) DropRecordsWhere(element, [](const SePlayRecord& stored) { return !stored.echo; });
    return element.history.Add(record, frame);
}
// The held plays whose element has no later play left start now, recorded
// under the frame they were asked for.
void StartHeldPlays() {
    CSoundEffect_Manager& manager = Manager();
    for (const HeldPlay& held : g_heldPlays) {
        const int32_t list = held.request.listIndex;
        if (list < 0 || size_t(list) >= manager.lists.size()) continue;
        const auto& elements = manager.lists[size_t(list)]->elements;
        const int32_t n = held.request.elementIndex;
        if (n < 0 || size_t(n) >= elements.size() || !elements[size_t(n)]) continue;
        CSoundEffect_Element& element = *elements[size_t(n)];
        if (HasRecordAfter(element, held.frame, false)) continue;
        manager.Queue(*manager.lists[size_t(list)], element, Replace(element, held.request, held.frame));
    }
    g_heldPlays.clear();
}
}  // namespace

void SoundHistory_Enable() {
    g_history.liveFrame = g_history.resimFrame = 0;
    g_history.enabled = true;
}

void SoundHistory_Disable() {
    g_heldPlays.clear();
    g_history.enabled = false;
    g_history.liveFrame = g_history.resimFrame = -1;
}

bool SoundHistory_IsEnabled() { return g_history.enabled; }

int32_t SoundHistory_LiveFrame() { return g_history.liveFrame; }

void SoundHistory_AdvanceLiveFrame() { ++g_history.liveFrame; }

int32_t SoundHistory_ResimFrame() { return g_history.resimFrame; }

void SoundHistory_AdvanceResimFrame() { ++g_history.resimFrame; }

void SoundHistory_SetResimFrame(int32_t frame) { g_history.resimFrame = frame; }

bool SoundHistory_IsResimulating() { return Manager().historyMode != 0; }

int32_t SoundHistory_CurrentFrame() {
    return SoundHistory_IsResimulating() ? g_history.resimFrame : g_history.liveFrame;
}

int32_t SoundHistory_RollbackCount() { return g_history.rollbackCount; }

void SoundHistory_ResetRollbackCount() { g_history.rollbackCount = 0; }

bool SoundHistory_Check(CSoundEffect_Element& element, const SePlayRecord& request, SePlayRecord** record) {
    *record = nullptr;
    if (!g_history.enabled) return false;
    if (SoundHistory_IsResimulating()) {
        const int32_t frame = SoundHistory_CurrentFrame();
        for (size_t i = 0; i < element.history.Size(); ++i) {
            SePlayRecord* stored = element.history.At(i);
            if (!stored || !stored->active) continue;
            stored->lastResult = stored->Compare(request, frame);
            if (stored->lastResult != SePlayRecord::kMatch) continue;
            ++stored->matchCount;
            stored->active = 0;
            SePlayRecord echo = request;
            echo.echo = 1;
            echo.echoResult = SePlayRecord::kMatch;
            echo.matchedIndex = stored->poolIndex;
            *record = Add(element, echo);
            return true;
        }
        if (element.type != 1 && HasRecordAfter(element, frame, true)) {
            HoldPlay(request, frame);
            return true;
        }
    }
    *record = Replace(element, request, SoundHistory_CurrentFrame());
    return false;
}

void SoundHistory_PruneOld(CSoundEffect_Element& element, int32_t frame) {
    DropRecordsWhere(element, [frame](const SePlayRecord& stored) { return stored.frame < frame - kKeptFrames; });
}

void SoundEffect_PruneHistory() {
    ForEachElement([](int32_t, CSoundEffect_Element& element) { SoundHistory_PruneOld(element, g_history.liveFrame); });
}

void SoundEffect_MarkReplayable(int32_t fromFrame) {
    ForEachElement([fromFrame](int32_t, CSoundEffect_Element& element) {
        for (size_t i = 0; i < element.history.Size(); ++i) {
            SePlayRecord* stored = element.history.At(i);
            if (!stored || stored->echo || stored->frame < fromFrame + 1) continue;
            stored->active = 1;
            ++stored->expectCount;
        }
    });
}

void SoundEffect_ResetHistory() {
    ForEachElement([](int32_t, CSoundEffect_Element& element) {
        DropRecordsWhere(element, [](const SePlayRecord& stored) { return stored.echo != 0; });
        for (size_t i = 0; i < element.history.Size(); ++i) {
            SePlayRecord* stored = element.history.At(i);
            if (!stored) continue;
            stored->active = 0;
            stored->expectCount = stored->matchCount = stored->lastResult = stored->echoResult = 0;
            stored->matchedIndex = -1;
        }
    });
}

void SoundEffect_StopUnmatched() {
    CSoundEffect_Manager& manager = Manager();
    ForEachElement([&manager](int32_t list, CSoundEffect_Element& element) {
        for (size_t i = 0; i < element.history.Size(); ++i) {
            const SePlayRecord* stored = element.history.At(i);
            if (!stored || stored->echo || !stored->active) continue;
            if (stored->hasSlot) {
                if (manager.device) manager.device->ReleaseSlot(stored->slot);
            } else {
                manager.StopList(list, element.listIndex, 0);
            }
            std::erase_if(manager.pending, [stored](const std::unique_ptr<SePendingPlay>& request) {
                return request->record == stored;
            });
            element.history.Delete(stored->poolIndex);
        }
    });
}

void SoundHistory_BeginResim(int32_t framesBack) {
    g_heldPlays.clear();
    ++g_history.rollbackCount;
    g_history.resimFrame = g_history.liveFrame - framesBack;
    SoundEffect_ResetHistory();
    SoundEffect_MarkReplayable(g_history.resimFrame);
    Manager().historyMode = 1;
}

void SoundHistory_EndResim() {
    Manager().historyMode = 0;
    SoundEffect_StopUnmatched();
    StartHeldPlays();
    SoundEffect_ResetHistory();
}
