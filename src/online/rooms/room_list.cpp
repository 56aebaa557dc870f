/*
 * Turns the session managers' search results into rows that a player can pick from. Begin copies
 * the count, decodes each room's custom data once, starts the first line measurement and runs the
 * passes that give the entries their first states. Update, called once per frame, advances the
 * measurement and runs the passes again, so a finished line value moves waiting entries in the
 * same frame. Entries, facts, lines and search results share one index, while order_ holds those
 * indexes in the order they were queued. Only Reset clears order_ and the queued flags, and Begin
 * starts with it.
 */
#include "online/rooms/room_list.h"

#include <algorithm>
#include <climits>

#include "net/matchmaking/session_search.h"
#include "net/matchmaking/session_signaling.h"
#include "net/net_line_grade.h"
#include "net/online_link.h"
#include "net/rooms/room_setting.h"
#include "online/rooms/room_words.h"
#include "online/rooms/session_data.h"
#include "online/rooms/session_managers.h"
#include "online/rooms/session_steps.h"
#include "platform/os/log.h"
#include "services/signaling_ping.h"

namespace {

// A measured quality this bad makes the line unusable.
constexpr int32_t kUnusableQuality = 100;
// The passes try the filter numbers 0 to 3, so a kind added to Filter has no effect until this
// count covers it.
constexpr int32_t kFilterKinds = 4;
constexpr int32_t kNoLimit = INT_MAX;


// The list index is the search result index. Callers take null as "no such room" and choose their
// own answer for it.
const GameSessionRecord* Room(int32_t index) { return NetSessionManagers_Get().SearchResult(size_t(index)); }


// The line distance a required level allows: 1-4 give 2-8, above 4 any.
int32_t Allowance(int32_t level) { return level >= 1 && level <= 4 ? 2 * level : kNoLimit; }

// The link's peer ping manager measures the line to the owner's address.
// Its estimate becomes the one-way figure the owner's member entry will
// hold once the room is joined (services/signaling_ping.h), so the grade a
// room is listed with is the grade its owner is shown with in the room.
class LinkMeasure final : public NetLineMeasure {
public:
    // Without a network service nothing starts. Running then answers false and Result fails, so
    // StepLineCheck records the room as failed instead of waiting on it.
    void Start(uint64_t owner) override {
        NetService* service = NetLink_Service();
        if (!service) return;
        service->PingManager().StartQuery(PingPeerAddress_Of(owner));
    }
    bool Running() override {
        NetService* service = NetLink_Service();
        return service && !service->PingManager().IsQueryDone();
    }
    bool Result(int32_t* value) override {
        NetService* service = NetLink_Service();
        if (!service) return false;
        const PeerPingManager::Query query = service->PingManager().QueryState();
        if (query.error != 0 || !query.has_result || query.quality_loss == kUnusableQuality) return false;
        *value = int32_t(SignalingPing_Microseconds(query.ping));
        // Zero counts as a failure here, because the list uses a usable result with value 0 for
        // rooms it skipped without measuring.
        return *value > 0;
    }
};

}  // namespace

// The object is built on first use and shared by every list that takes the default argument. It
// has no state of its own; the query lives in the service's ping manager.
NetLineMeasure& NetLineMeasure_Link() {
    static LinkMeasure measure;
    return measure;
}

// kind_ must be set before this runs, since it picks the format: a rank lobby decodes the first
// data block alone, a player-match room needs both. A missing room or invalid data returns the
// defaults, whose readable is false, and IsUnfit then rejects the room.
CNetworkRoomList::RoomFacts CNetworkRoomList::ReadFacts(int32_t index) const {
    RoomFacts facts;
    const GameSessionRecord* room = Room(index);
    if (!room || !room->customDataValid) return facts;
    if (kind_ == kRoomListRank) {
        NetRoomInfo info;
        facts.readable = info.Decode(room->customData1.data(), room->customData1Size);
        facts.versionCheck = NetRoomInfo_VersionFlag(info);
        facts.versionWord = NetRoomInfo_VersionWord(info);
        facts.restricted = NetRoomInfo_Restricted(info);
        facts.infoOwner = info.owner;
        facts.lineRequirement = NetRoomInfo_LineRequirement(info);
        return facts;
    }
    NetRoomSetting setting;
    facts.readable = NetSessionData_Decode(room->customData1.data(), room->customData1Size, room->customData2.data(),
                                           room->customData2Size, &setting);
    facts.versionCheck = NetRoomSetting_VersionCheck(setting);
    facts.versionWord = NetRoomSetting_VersionWord(setting);
    facts.ruleA = NetRoomSetting_RuleA(setting);
    facts.ruleB = NetRoomSetting_RuleB(setting);
    facts.lineRequirement = NetRoomSetting_LineRequirement(setting);
    return facts;
}

// A query already started is not stopped. The idle line state makes StepLineCheck ignore its
// outcome.
void CNetworkRoomList::Reset() {
    lineState_ = kLineIdle;
    lines_.fill(LineResult());
    lineIndex_ = lineWait_ = 0;
    entries_.fill(Entry());
    facts_.fill(RoomFacts());
    order_.clear();
    kind_ = kRoomListRank;
    count_ = 0;
    listState_ = kListIdle;
    listFrames_ = 0;
}

bool CNetworkRoomList::Full(int32_t index) const {
    const GameSessionRecord* room = Room(index);
    return room && int32_t(room->members.size()) >= room->maxMembers;
}

// An attribute that was not set counts as open.
bool CNetworkRoomList::Closed(int32_t index) const {
    const GameSessionRecord* room = Room(index);
    return room && room->bools[kNetRoomClosedAttribute].set && room->bools[kNetRoomClosedAttribute].value;
}

uint64_t CNetworkRoomList::Owner(int32_t index) const {
    const GameSessionRecord* room = Room(index);
    return room ? room->owner : 0;
}

bool CNetworkRoomList::ShowsMarked() const {
    return kind_ == kRoomListRank ? NetRankSearch_Current().showFullRooms
                                  : NetRoomSearchCond_ShowsMarked(NetRoomSearchCond_Current());
}

void CNetworkRoomList::Begin(int32_t listKind) {
    Reset();
    kind_ = listKind;
    // With 40 rooms found, only indexes 0 to 31 are taken, which keeps every later index inside
    // the fixed arrays.
    count_ = int32_t(std::min<size_t>(NetSessionManagers_Get().SearchCount(), kRoomListEntries));
    for (int32_t i = 0; i < count_; ++i) facts_[size_t(i)] = ReadFacts(i);
    StartLineCheck();
    listState_ = kListCollecting;
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[size_t(i)].state == kRoomEntryEmpty) entries_[size_t(i)].state = kRoomEntryNew;
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[size_t(i)].state == kRoomEntryNew && IsUnfit(i)) entries_[size_t(i)].state = kRoomEntryUnfit;
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[size_t(i)].state == kRoomEntryUnfit) entries_[size_t(i)].state = kRoomEntryDropped;
    // Marked first, so that a full room waiting for a line requirement is
    // never listed.
    MarkingPass();
    // This has to come before QueuePass. A new room with a line requirement becomes waiting here;
    // otherwise QueuePass would turn it showable and list it as free to pick before its line is
    // known.
    StartFilteringPass();
    QueuePass();
}

// The line step comes first so that the passes see its result. Only showable entries are tested
// again for fitness, against the current search condition and the facts kept from Begin. One that
// stops fitting keeps its place in order_ and is drawn dimmed.
bool CNetworkRoomList::Update() {
    StepLineCheck();
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[size_t(i)].state == kRoomEntryShowable && IsUnfit(i))
            entries_[size_t(i)].state = kRoomEntryNoLongerFits;
    StartFilteringPass();
    PassedPass();
    FailedPass();
    QueuePass();
    MarkedPass();
    // Only the collecting state is left here, so showing and nothing both last until the next
    // Begin or Reset. The frame counter runs only while no room has been queued.
    if (listState_ == kListCollecting) {
        if (!order_.empty())
            listState_ = kListShowing;
        else if (++listFrames_ >= kRoomListNothingFrames)
            listState_ = kListNothing;
    }
    return true;
}

// "No requirement" is answered before the line is looked at, so such a room needs no measurement.
// Rooms from index 10 on have no line slot and read as not measured. A negative frame class fails
// at any required level; otherwise level 3 allows a distance of up to 6, so a weight of 6 passes
// and 7 does not.
int32_t CNetworkRoomList::CheckLine(int32_t index, int32_t requiredLevel) const {
    if (index < 0 || index >= count_) return kLineNoEntry;
    if (requiredLevel == 0) return kLineNoRequirement;
    const LineResult& line = index < kRoomListMeasured ? lines_[size_t(index)] : LineResult();
    if (line.result != 1 || line.value <= 0) return kLineNotMeasured;
    const int64_t b = line.value / int64_t(kNetLineGradeDivisor);
    if (NetLine_FrameClass(b) < 0) return kLineIncompatible;
    const int32_t weight = NetGrade_ToDistance(NetLine_ToGrade(b));
    return Allowance(requiredLevel) >= weight ? kLineCompatible : kLineIncompatible;
}

// Kinds 0 and 2 are the player's own requirement, 1 and 3 the room's. Two of the four apply to a
// list kind, and the others answer kLineNoEntry, which PassedPass accepts as passed.
int32_t CNetworkRoomList::Filter(int32_t index, int32_t filterKind) const {
    if (index < 0 || index >= count_) return kLineNoEntry;
    const RoomFacts& facts = facts_[size_t(index)];
    const int32_t roomRequirement = facts.readable ? facts.lineRequirement : 0;
    if (kind_ == kRoomListRank && filterKind == 0) return CheckLine(index, NetRankSearch_Current().lineRequirement);
    if (kind_ == kRoomListRank && filterKind == 1) return CheckLine(index, roomRequirement);
    if (kind_ == kRoomListRooms && filterKind == 2)
        return CheckLine(index, NetRoomSearchCond_LineRequirement(NetRoomSearchCond_Current()));
    if (kind_ == kRoomListRooms && filterKind == 3) return CheckLine(index, roomRequirement);
    return kLineNoEntry;
}

bool CNetworkRoomList::IsUnfit(int32_t index) const {
    const GameSessionRecord* room = Room(index);
    if (!room || index >= count_) return true;
    const uint64_t own = NetSessionManagers_Get().OwnStoreId();
    if (room->owner == own) return true;
    // Custom data that does not read is no room to offer.
    const RoomFacts& facts = facts_[size_t(index)];
    if (!facts.readable) return true;
    const int32_t version = NetSession_LocalDataVersion();
    if (kind_ == kRoomListRank) {
        // In a rank list only the room can ask for equal data versions; in a player-match list
        // either side's request is enough.
        if (facts.versionCheck && facts.versionWord != version) return true;
        if (facts.restricted && NetRankSearch_Current().restrictionSwitch) return true;
        return facts.infoOwner != 0 && facts.infoOwner == own;
    }
    const NetRoomSearchCond& condition = NetRoomSearchCond_Current();
    if ((NetRoomSearchCond_VersionCheck(condition) || facts.versionCheck) && facts.versionWord != version) return true;
    // Only 1 to 3 name a wanted rule, and other values accept any. Wanted 2 against rule 1
    // differs, wanted 0 does not.
    const auto differs = [](int32_t wanted, int32_t rule) { return wanted >= 1 && wanted <= 3 && wanted != rule; };
    return differs(NetRoomSearchCond_RuleA(condition), facts.ruleA) ||
           differs(NetRoomSearchCond_RuleB(condition), facts.ruleB);
}

// Adds an entry to order_ at most once. A marked entry is held back while any entry is new or
// waiting, itself included, so it lands behind rooms still being decided. A refused call leaves no
// trace, so a later pass has to try again.
void CNetworkRoomList::Queue(int32_t index) {
    Entry& entry = entries_[size_t(index)];
    if (entry.queued) return;
    if (entry.marked) {
        if (!ShowsMarked()) return;
        for (int32_t i = 0; i < count_; ++i) {
            const int32_t state = entries_[size_t(i)].state;
            if (state == kRoomEntryNew || state == kRoomEntryWaiting) return;
        }
    }
    order_.push_back(index);
    entry.queued = true;
}

// An entry with at least one real line requirement becomes waiting, even if its line is already
// known; PassedPass and FailedPass then settle it. Showable entries are looked at too, because the
// player's requirement may have been switched on since. Those already queued keep their place.
void CNetworkRoomList::StartFilteringPass() {
    for (int32_t i = 0; i < count_; ++i) {
        Entry& entry = entries_[size_t(i)];
        if (entry.state != kRoomEntryNew && entry.state != kRoomEntryShowable) continue;
        for (int32_t kind = 0; kind < kFilterKinds; ++kind) {
            const int32_t fit = Filter(i, kind);
            if (fit != kLineNotMeasured && fit != kLineCompatible && fit != kLineIncompatible) continue;
            entry.state = kRoomEntryWaiting;
            Queue(i);
            break;
        }
    }
}

// Every filter must pass or not apply. The result is final for later passes: a new measurement
// changes the grade shown, but does not send a passed or failed entry back to waiting.
void CNetworkRoomList::PassedPass() {
    for (int32_t i = 0; i < count_; ++i) {
        if (entries_[size_t(i)].state != kRoomEntryWaiting) continue;
        bool passed = true;
        for (int32_t kind = 0; kind < kFilterKinds && passed; ++kind) {
            const int32_t fit = Filter(i, kind);
            passed = fit == kLineCompatible || fit == kLineNoRequirement || fit == kLineNoEntry;
        }
        if (!passed) continue;
        entries_[size_t(i)].state = kRoomEntryPassed;
        Queue(i);
    }
}

void CNetworkRoomList::FailedPass() {
    for (int32_t i = 0; i < count_; ++i) {
        if (entries_[size_t(i)].state != kRoomEntryWaiting) continue;
        for (int32_t kind = 0; kind < kFilterKinds; ++kind) {
            const int32_t fit = Filter(i, kind);
            // Both requirements are tested against the same line, so one unmeasured answer leaves
            // the entry waiting for a later frame.
            if (fit == kLineNotMeasured) break;
            if (fit != kLineIncompatible) continue;
            entries_[size_t(i)].state = kRoomEntryFailed;
            Queue(i);
            break;
        }
    }
}

void CNetworkRoomList::MarkingPass() {
    for (int32_t i = 0; i < count_; ++i)
        if (Full(i) || Closed(i)) entries_[size_t(i)].marked = true;
}

// Whatever is still new here has no line requirement and becomes showable at once.
void CNetworkRoomList::QueuePass() {
    for (int32_t i = 0; i < count_; ++i) {
        Entry& entry = entries_[size_t(i)];
        if (entry.state == kRoomEntryNew) {
            entry.state = kRoomEntryShowable;
            Queue(i);
        } else if (entry.state == kRoomEntryPassed) {
            Queue(i);
        }
    }
}

// Retries marked entries that Queue held back. If room 0 is marked and room 1 is new, QueuePass
// refuses 0 and queues 1; the next Update adds 0 here, giving the order 1, 0, provided marked
// rooms are shown.
void CNetworkRoomList::MarkedPass() {
    for (int32_t i = 0; i < count_; ++i) {
        Entry& entry = entries_[size_t(i)];
        if (!entry.marked) continue;
        if (entry.state == kRoomEntryNew) entry.state = kRoomEntryShowable;
        if (entry.state == kRoomEntryShowable || entry.state == kRoomEntryPassed) Queue(i);
    }
}

void CNetworkRoomList::StartLineCheck() {
    lines_.fill(LineResult());
    skipFull_ = skipClosed_ = true;
    lineIndex_ = 0;
    if (count_ == 0) {
        lineState_ = kLineNothing;
        return;
    }
    CheckNext();
}

// Starts one measurement from lineIndex_ on, or begins the pause when no room is left in this
// round.
void CNetworkRoomList::CheckNext() {
    const int32_t measured = std::min(count_, kRoomListMeasured);
    while (lineIndex_ < measured) {
        if ((skipFull_ && Full(lineIndex_)) || (skipClosed_ && Closed(lineIndex_))) {
            // Result 1 keeps the room from counting as failed, and value 0 makes CheckLine and
            // LineGrade treat it as unmeasured.
            lines_[size_t(lineIndex_)] = LineResult{1, 0};
            ++lineIndex_;
            continue;
        }
        measure_.Start(Owner(lineIndex_));
        lineState_ = kLineMeasuring;
        return;
    }
    lineState_ = kLineWaiting;
    lineWait_ = 0;
}

// Finishes at most one measurement per call. Old results stay in lines_ until their room is
// measured again, so grades do not vanish during a new round.
void CNetworkRoomList::StepLineCheck() {
    if (lineState_ == kLineWaiting) {
        if (++lineWait_ > kRoomListRemeasureFrames) {
            lineIndex_ = 0;
            CheckNext();
        }
        return;
    }
    if (lineState_ != kLineMeasuring || measure_.Running()) return;
    int32_t value = 0;
    const LineResult before = lines_[size_t(lineIndex_)];
    lines_[size_t(lineIndex_)] = measure_.Result(&value) ? LineResult{1, value} : LineResult{2, 0};
    LogLine(lineIndex_, before);
    const int32_t measured = std::min(count_, kRoomListMeasured);
    // Moving on passes over rooms whose last result was a failure: after room 0, with room 1
    // failed, room 2 is next.
    int32_t next = lineIndex_ + 1;
    while (next < measured && lines_[size_t(next)].result == 2) ++next;
    if (next < measured) {
        lineIndex_ = next;
        return CheckNext();
    }
    const bool anyLeft =
        std::any_of(lines_.begin(), lines_.begin() + measured, [](const LineResult& l) { return l.result != 2; });
    // When every measured room has failed, the check ends and stays ended until the next Begin.
    lineState_ = anyLeft ? kLineWaiting : kLineDone;
    lineWait_ = 0;
}

int32_t CNetworkRoomList::LineGrade(int32_t index) const {
    if (index < 0 || index >= std::min(count_, kRoomListMeasured)) return kNetGradeNone;
    const LineResult& line = lines_[size_t(index)];
    if (line.result != 1 || line.value <= 0) return kNetGradeNone;
    // Uses the same divisor as CheckLine, so the grade shown is the one the requirement was tested
    // with.
    return NetLine_ToGrade(line.value / int64_t(kNetLineGradeDivisor));
}

// A room's line goes to the log when its measurement ends differently from
// the last one (every room is measured again and again).
void CNetworkRoomList::LogLine(int32_t index, const LineResult& before) const {
    const LineResult& line = lines_[size_t(index)];
    if (line.result == before.result && line.value == before.value) return;
    if (line.result == 1)
        Log_Line("room list: the line to room %d's owner is %d us one way, grade %d", index, line.value,
                 LineGrade(index));
    else
        Log_Line("room list: the line to room %d's owner could not be measured", index);
}

// Waiting and failed rows are both dimmed and line-marked, and the line mark is what keeps them
// pickable in the list process. Marked rooms and ones that no longer fit are dimmed without it.
std::vector<NetRoomListRow> CNetworkRoomList::DisplayRows() const {
    std::vector<NetRoomListRow> rows;
    for (int32_t index : order_) {
        if (rows.size() >= size_t(kRoomListEntries)) break;
        const Entry& entry = entries_[size_t(index)];
        const bool shown = entry.state == kRoomEntryShowable || entry.state == kRoomEntryPassed;
        const bool lineMark = entry.state == kRoomEntryWaiting || entry.state == kRoomEntryFailed;
        rows.push_back({index, entry.marked || !shown, !entry.marked && lineMark});
    }
    return rows;
}

// Once a room has been queued the list is not empty again until Reset, whatever state the entry
// takes later. Unqueued waiting rooms count only while the list is collecting or showing.
bool CNetworkRoomList::IsEmpty() const {
    for (const Entry& entry : entries_)
        if (entry.queued) return false;
    for (int32_t i = 0; i < count_; ++i) {
        const Entry& entry = entries_[size_t(i)];
        if (entry.marked && !ShowsMarked()) continue;
        if (entry.state == kRoomEntryShowable || entry.state == kRoomEntryPassed || entry.state == kRoomEntryChosen)
            return false;
        if (entry.state == kRoomEntryWaiting && (listState_ == kListCollecting || listState_ == kListShowing))
            return false;
    }
    return true;
}

// No pass changes a chosen entry, so it stays chosen until Reset. Its row remains in order_ but is
// drawn dimmed.
void CNetworkRoomList::SetChosen(int32_t index) {
    if (index >= 0 && index < kRoomListEntries) entries_[size_t(index)].state = kRoomEntryChosen;
}
