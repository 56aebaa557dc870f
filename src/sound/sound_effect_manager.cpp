/*
 * Sounds effects by list name and element number, in two stages. A request passes the play
 * history, then CanQueue, which settles rivalry with plays waiting in the queue; at Update,
 * StopGroup settles it against what already sounds before the element is played. Queue entries
 * hold raw element pointers and list positions, so any change to the lists must keep the queue in
 * step. The free functions at the end act on one shared manager, whose stored type volumes are
 * given to lists that load later.
 */
#include "sound/sound_effect_manager.h"

#include "sound/sound_device.h"
#include "sound/sound_fades.h"
#include "sound/sound_history.h"
#include "sound/sound_output.h"

namespace {
constexpr size_t kReservedSlots = 1024;
constexpr const char* kNormalSeList = "normal_se";
}  // namespace

CSEff_ElementList::CSEff_ElementList(const char* listName, int32_t listIndex)
    : index(listIndex), name(listName ? listName : "") {
    elements.reserve(kReservedSlots);
}

int CSEff_ElementList::SetElement(int32_t n, std::unique_ptr<CSoundEffect_Element> element) {
    if (n < 0) return 0;
    // Storing at slot 5 of an empty list makes six entries with 0 to 4 null, so every walk over
    // elements must test for null.
    if (size_t(n) >= elements.size()) elements.resize(size_t(n) + 1);
    const bool replaced = elements[size_t(n)] != nullptr;
    if (!replaced) ++count;
    if (element) element->listIndex = n;
    elements[size_t(n)] = std::move(element);
    return replaced ? 2 : 1;
}

CSoundEffect_Manager::CSoundEffect_Manager() { pending.reserve(kReservedSlots); }

CSoundEffect_Manager::~CSoundEffect_Manager() { DropLists(); }

int32_t CSoundEffect_Manager::FindList(const char* listName) const {
    if (!listName) return -1;
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i]->name == listName) return int32_t(i);
    return -1;
}

// The pointer stays good while other lists are added, because the vector holds each list through
// its own allocation; removing the list ends it. indexOut receives -1 when nothing is found.
CSEff_ElementList* CSoundEffect_Manager::FindListByName(const char* listName, int32_t* indexOut) const {
    const int32_t found = FindList(listName);
    if (indexOut) *indexOut = found;
    return found < 0 ? nullptr : lists[size_t(found)].get();
}

CSoundEffect_Element* CSoundEffect_Manager::GetElement(const char* listName, int32_t n) const {
    const CSEff_ElementList* list = FindListByName(listName);
    if (!list || n < 0 || size_t(n) >= list->elements.size()) return nullptr;
    return list->elements[size_t(n)].get();
}

CSEff_ElementList* CSoundEffect_Manager::AddList(const char* listName) {
    if (FindList(listName) >= 0) return nullptr;
    // A list's index equals its position in lists. Requests carry that number and StopList uses it
    // as a subscript, so RemoveList has to restore the equality.
    lists.push_back(std::make_unique<CSEff_ElementList>(listName, int32_t(lists.size())));
    return lists.back().get();
}

int CSoundEffect_Manager::RemoveList(const char* listName) {
    if (lists.empty()) return 0;
    const std::string wanted = listName ? listName : "";
    // Queued plays of a list that goes would play deleted elements: they go
    // too, and the others follow their list to its new position.
    std::vector<int32_t> newIndex(lists.size(), -1);
    int32_t kept = 0;
    // With lists A, B and C, removing B gives 0, -1, 1: a play queued for C moves from list 2 to
    // list 1, and one for B is dropped.
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i]->name != wanted) newIndex[i] = kept++;
    // This must come before the renumbering below, since it looks requests up by their old
    // positions.
    std::erase_if(pending, [&](const std::unique_ptr<SePendingPlay>& request) {
        return request->listIndex >= 0 && size_t(request->listIndex) < newIndex.size() &&
               newIndex[size_t(request->listIndex)] < 0;
    });
    for (const std::unique_ptr<SePendingPlay>& request : pending)
        if (request->listIndex >= 0 && size_t(request->listIndex) < newIndex.size())
            request->listIndex = newIndex[size_t(request->listIndex)];
    std::erase_if(lists, [&](const std::unique_ptr<CSEff_ElementList>& list) { return list->name == wanted; });
    for (size_t i = 0; i < lists.size(); ++i) lists[i]->index = int32_t(i);
    // Also 1 when no list had that name.
    return 1;
}

void CSoundEffect_Manager::DropLists() {
    // The queue goes first, because its entries point at elements that the lists own.
    ClearPending();
    lists.clear();
}

int CSoundEffect_Manager::ReloadList(const char* listName) {
    CSEff_ElementList* list = FindListByName(listName);
    if (!list) return 0;
    for (const std::unique_ptr<CSoundEffect_Element>& element : list->elements) {
        if (!element || element->path.empty()) continue;
        // The copy keeps the characters valid whatever Load does to the element's own path.
        const std::string path = element->path;
        element->Load(path.c_str());
        element->FreePath();
        // A new buffer is silent: the sound takes its type's volume, also
        // when the list loads after the volumes were applied (a fighter's
        // list, at the end of character select). The mute holds back plays,
        // not volumes.
        if (element->volumeType >= 0 && element->volumeType < kSeTypeVolumeCount)
            element->SetVolume(typeVolume[element->volumeType]);
    }
    return 1;
}

int CSoundEffect_Manager::Play(const char* listName, int32_t n, const SePlayRecord* params) {
    const CSEff_ElementList* list = FindListByName(listName);
    CSoundEffect_Element* element = GetElement(listName, n);
    if (!list || !element) return 0;
    SePlayRecord* record = nullptr;
    if (params) {
        // The caller's record stays untouched; the history sees a copy stamped with the list and
        // element. Without params the history is not asked, and the play is queued with a null
        // record.
        SePlayRecord request = *params;
        request.listIndex = list->index;
        request.elementIndex = n;
        if (SoundHistory_Check(*element, request, &record)) return 0;
    }
    return Queue(*list, *element, record);
}

int CSoundEffect_Manager::Queue(const CSEff_ElementList& list, CSoundEffect_Element& element, SePlayRecord* record) {
    // CanQueue is more than a test: it may cancel queued rivals. Ask it only for a play that then
    // really goes ahead.
    if (!CanQueue(list, element)) return 0;
    pending.push_back(std::make_unique<SePendingPlay>(SePendingPlay{&element, list.index, record}));
    return 1;
}

// Sounds at once instead of waiting for Update, but still goes through CanQueue, so that a weaker
// play queued in its group is cancelled and cannot cut it off later in the frame. The result is 1
// even when the group's playing sound or the mute keeps it silent; 0 means a missing element or a
// stronger queued play.
int CSoundEffect_Manager::PlayNormalSe(int32_t n) {
    const CSEff_ElementList* list = FindListByName(kNormalSeList);
    CSoundEffect_Element* element = GetElement(kNormalSeList, n);
    if (!list || !element || !CanQueue(*list, *element)) return 0;
    if (element->group < 0 || StopGroupByName(kNormalSeList, element->group, element->prio, element->type, 0))
        PlayNow(element, nullptr);
    return 1;
}

void CSoundEffect_Manager::Sound(CSoundEffect_Element& element, SePlayRecord* record) {
    if (!element.buffer) return;
    // Play may change requestedVolume; for a nomute element the earlier value is put back.
    const int32_t kept = element.requestedVolume;
    element.Play(record);
    if (element.nomute) element.requestedVolume = kept;
}

// The element must not be null. The result tells only whether the mute let the play through: an
// element without a buffer also gives 1.
int CSoundEffect_Manager::PlayNow(CSoundEffect_Element* element, SePlayRecord* record) {
    if (muted && !element->nomute) return 0;
    Sound(*element, record);
    return 1;
}

int CSoundEffect_Manager::CanQueue(const CSEff_ElementList& list, const CSoundEffect_Element& element) {
    // A negative group means no exclusivity: such plays never cancel each other.
    if (element.group < 0) return 1;
    const int32_t a = element.prio;
    for (const std::unique_ptr<SePendingPlay>& request : pending) {
        CSoundEffect_Element* queued = request->element;
        if (!queued || request->listIndex != list.index || queued->group != element.group) continue;
        const int32_t b = queued->prio;
        // A play without priority cancels whatever is queued; otherwise the
        // higher priority stays, and a tie goes by the check rule.
        if (a != kSePrioNone) {
            // kSePrioNone is a very low number, but it must not count as the lowest priority here.
            // A new play of -5 is refused by a queued one without priority, although -30000 is
            // less than -5.
            if (a < 0 && b == kSePrioNone) return 0;
            if (b > a) return 0;
            // A new play of 5 cancels a queued 3 and yields to a queued 7. Against another 5 it
            // wins unless the queued element has check 1 or its own check is 2. Negative ties
            // always keep the queued play.
            if (b == a && (a < 0 || queued->check == 1 || element.check == 2)) return 0;
        }
        // Cancelling only clears the pointer, since the loop is still walking the vector; Update
        // skips such entries.
        request->element = nullptr;
    }
    return 1;
}

void CSoundEffect_Manager::Update() {
    for (const std::unique_ptr<SePendingPlay>& request : pending) {
        CSoundEffect_Element* element = request->element;
        if (!element) continue;
        // Requests run in the order queued. The contest with the playing sound is held now, not
        // when the play was queued, because that sound may have ended or changed since.
        if (element->group >= 0 &&
            !StopGroup(request->listIndex, element->group, element->prio, element->type, 0))
            continue;
        // The mute is tested after the group, so a play that it holds back has already cut off the
        // group's playing sound.
        if (muted && !element->nomute) continue;
        Sound(*element, request->record);
    }
    pending.clear();
    // While loading is set, fade-outs stand still, though the queued plays above still go out.
    if (!loading)
        for (const std::unique_ptr<CSEff_ElementList>& list : lists)
            for (const std::unique_ptr<CSoundEffect_Element>& element : list->elements)
                if (element) element->FadeStep();
    if (device) device->ReleaseFinished();
}

void CSoundEffect_Manager::StopElement(CSoundEffect_Element& element, int32_t fadeFrames) {
    // A fade only sets the counters; FadeStep lowers the volume and stops the sound during later
    // updates. The counters have 16 bits, so fadeFrames must not exceed 32767.
    if (fadeFrames > 0)
        element.fadeTotal = element.fadeRemaining = int16_t(fadeFrames);
    else
        element.StopNow();
}

int32_t CSoundEffect_Manager::StopList(int32_t listIndex, int32_t n, int32_t fadeFrames) {
    if (listIndex < 0 || size_t(listIndex) >= lists.size()) return 0;
    CSEff_ElementList& list = *lists[size_t(listIndex)];
    int32_t stopped = 0;
    // Stopping the whole list spares nomute elements, while naming an element by number stops it
    // even when nomute is set. Both ways see only an element's own buffer, not its duplicates.
    if (n == -1) {
        for (const std::unique_ptr<CSoundEffect_Element>& element : list.elements) {
            if (!element || element->nomute || !element->IsPlaying()) continue;
            StopElement(*element, fadeFrames);
            ++stopped;
        }
        return stopped;
    }
    if (n < 0 || size_t(n) >= list.elements.size()) return 0;
    CSoundEffect_Element* element = list.elements[size_t(n)].get();
    if (!element || !element->IsPlaying()) return 0;
    StopElement(*element, fadeFrames);
    return 1;
}

int32_t CSoundEffect_Manager::StopListByName(const char* listName, int32_t n, int32_t fadeFrames) {
    if (listName && listName[0]) {
        // For a named list the count is discarded and the result is always 0; only a null or empty
        // name, meaning all lists, returns a total.
        StopList(FindList(listName), n, fadeFrames);
        return 0;
    }
    int32_t total = 0;
    for (size_t i = 0; i < lists.size(); ++i) total += StopList(int32_t(i), n, fadeFrames);
    return total;
}

CSoundEffect_Element* CSoundEffect_Manager::FindPlayingInGroup(int32_t listIndex, int32_t groupNo) const {
    if (listIndex < 0 || groupNo < 0 || size_t(listIndex) >= lists.size()) return nullptr;
    // The first match in slot order stands for the whole group, so StopGroup judges and stops one
    // element per call.
    for (const std::unique_ptr<CSoundEffect_Element>& element : lists[size_t(listIndex)]->elements)
        if (element && element->group == groupNo && element->IsPlaying()) return element.get();
    return nullptr;
}

// Returns 1 when the new sound may start, which includes nothing playing in the group or an
// unknown list. p is the priority of the new sound; one without priority cuts off anything.
int CSoundEffect_Manager::StopGroup(int32_t listIndex, int32_t groupNo, int32_t p, int32_t c, int32_t fadeFrames) {
    CSoundEffect_Element* playing = FindPlayingInGroup(listIndex, groupNo);
    if (!playing) return 1;
    if (p != kSePrioNone) {
        const int32_t q = playing->prio;
        // A new -5 beats a playing -10, but loses to -5, to 3 and to a sound without priority.
        if (p < 0 && (q == kSePrioNone || p <= q)) return 0;
        // A playing sound of priority 0 or below never resists a p of 0 or more. A tie at 0
        // therefore goes to the new sound here, whereas CanQueue applies the check rule to it.
        if (q > 0) {
            if (p < q) return 0;
            // A negative c switches the tie rule off, so the new sound wins.
            if (p == q && c >= 0 && (playing->check == 1 || c == 2)) return 0;
        }
    }
    StopElement(*playing, fadeFrames);
    return 1;
}

int CSoundEffect_Manager::StopGroupByName(const char* listName, int32_t groupNo, int32_t p, int32_t c,
                                          int32_t fadeFrames) {
    if (!listName) return 0;
    if (listName[0]) return StopGroup(FindList(listName), groupNo, p, c, fadeFrames);
    int allowed = 1;
    // Every list is tried even after a refusal, so a result of 0 can still mean that sounds in
    // other lists were stopped.
    for (size_t i = 0; i < lists.size(); ++i)
        if (!StopGroup(int32_t(i), groupNo, p, c, fadeFrames)) allowed = 0;
    return allowed;
}

void CSoundEffect_Manager::StopAll() {
    // This passes over nomute elements, yet their queued plays are dropped with the rest below.
    for (size_t i = 0; i < lists.size(); ++i) StopList(int32_t(i), -1, 0);
    ClearPending();
    if (device) device->ReleaseAll();
    SeFade_ResetAll();
}

void CSoundEffect_Manager::ClearPending() { pending.clear(); }

CSoundEffect_Manager& SoundEffect_GetManager() {
    static CSoundEffect_Manager manager;
    return manager;
}

void SoundEffect_Update() { SoundEffect_GetManager().Update(); }

void SoundEffect_ClearPending() { SoundEffect_GetManager().ClearPending(); }

void SoundEffect_SetTypeVolume(int32_t volume, int32_t type) {
    for (const std::unique_ptr<CSEff_ElementList>& list : SoundEffect_GetManager().lists)
        for (const std::unique_ptr<CSoundEffect_Element>& element : list->elements)
            if (element && (type < 0 || element->volumeType == type)) element->SetVolume(volume);
    // A negative type reaches every element but stores nothing, so a list loaded later still gets
    // the previously stored volume of its type.
    if (type >= 0 && type < kSeTypeVolumeCount) SoundEffect_GetManager().typeVolume[type] = volume;
}

void SoundEffect_SetCategoryVolumes(const SeVolumePair* pairs, int count) {
    for (int i = 0; i < count; ++i) SoundEffect_SetTypeVolume(pairs[i].volume, pairs[i].type);
    SoundEffect_ApplyDemoMute();
}

// This copies the flag, so a later change of DemoSceneFlag has no effect until it runs again.
void SoundEffect_ApplyDemoMute() { SoundEffect_GetManager().muted = DemoSound ? 0 : DemoSceneFlag; }

int32_t SoundEffect_GetTypeVolume(int32_t type) {
    const CSoundEffect_Manager& manager = SoundEffect_GetManager();
    // The stored volume survives the mute; a 0 from here must not be written back as the setting.
    if (manager.muted || type < 0 || type >= kSeTypeVolumeCount) return 0;
    return manager.typeVolume[type];
}
