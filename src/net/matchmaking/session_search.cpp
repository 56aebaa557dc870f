/*
 * Finds lobbies by attribute conditions and reads the published data of known ones into records.
 * Both requests work alike: the setters collect parameters, Prepare refuses incomplete ones with a
 * null job, and the job it returns works on captured copies while it waits for the lobby client's
 * answers. A search yields lobby ids as decimal text, the form in which the read request takes
 * them. Output is held by shared pointer between request and job, and each Prepare that gets as
 * far as a job gives it a new set, so an earlier job still running cannot write into the newer
 * one's output.
 */
#include "net/matchmaking/session_search.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>

#include "net/lobby/lobby_client.h"
#include "services/lobby_data.h"
#include "services/store_sdk.h"

namespace {
constexpr int32_t kSearchCallLimitMs = 10000;
constexpr int32_t kOwnerNameLimitMs = 3000;
constexpr size_t kSessionNameChars = 40;
// An attribute's key number is its index plus the base of its type: index 2 is Int_9, Bool_19 or
// String_29. Searching and reading share these bases, so a changed base must match what the
// lobby's owner publishes.
constexpr int kIntKeyFirst = 7;
constexpr int kBoolKeyFirst = 17;
constexpr int kStringKeyFirst = 27;

// The lobby service's comparison for a condition's operator.
int32_t Comparison(int32_t op) {
    // Operator 1 and unknown values compare for equality. Operator 0 marks an unused condition,
    // which the search job skips before it gets here.
    switch (op) {
    case 2: return int32_t(LobbyComparison::NotEqual);
    case 3: return int32_t(LobbyComparison::Greater);
    case 4: return int32_t(LobbyComparison::Less);
    case 5: return int32_t(LobbyComparison::GreaterOrEqual);
    case 6: return int32_t(LobbyComparison::LessOrEqual);
    default: return int32_t(LobbyComparison::Equal);
    }
}

uint64_t SessionLobby(const std::string& text) {
    uint64_t id = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be an unsigned decimal number that fits 64 bits; an empty text, "12x" or
    // an overflowing number gives 0.
    return failure == std::errc() && end == text.data() + text.size() ? id : 0;
}

// A hex text of other users decoded into a zeroed 1024-byte block.
std::array<uint8_t, kSessionCustomDataBytes> DecodedBlock(const std::string& text) {
    std::array<uint8_t, kSessionCustomDataBytes> block{};
    Hex_Decode(block.data(), block.size(), text);
    return block;
}

// A custom-data block of the room's owner, which must be whole hexadecimal
// text; false (and an empty block) when it is not.
bool ReadCustomData(uint64_t lobby, const char* key, std::array<uint8_t, kSessionCustomDataBytes>* block,
                    uint16_t* size) {
    std::vector<uint8_t> bytes;
    const bool whole = Hex_DecodeExact(LobbyId_GetData(lobby, key), block->size(), &bytes);
    // Zeroed first, so a block shorter than the array is followed by zeros rather than by an
    // earlier read's bytes; the size tells how many bytes were decoded.
    block->fill(0);
    std::copy(bytes.begin(), bytes.end(), block->begin());
    *size = uint16_t(bytes.size());
    return whole;
}

// The owner's display name: asked for when not known, then waited for.
std::string OwnerName(WebApiRun& run, LobbyClient* client, uint64_t owner) {
    if (client->RequestUserInformation(owner))
        run.WaitFor([&] { return !client->GetFriendPersonaName(owner).empty(); }, kOwnerNameLimitMs);
    // A name that has not come within the 3000 ms limit does not fail the read; the record then
    // carries whatever the client knows, possibly an empty name.
    return client->GetFriendPersonaName(owner).substr(0, kSessionNameChars);
}

// The answer to one lobby data request, shared between the worker that
// waits for it and the lobby client's thread that delivers it.
struct LobbyReadAnswer {
    std::atomic<bool> done{false};
    std::atomic<bool> success{false};
};

void ReadAttributes(uint64_t lobby, GameSessionRecord& record) {
    for (int i = 0; i < kSessionAttributes; ++i) {
        const int32_t value = LobbyId_GetDataInt(lobby, "RoomSearchKey_SearchAttributes_Int_" + std::to_string(i + kIntKeyFirst));
        // A negative number counts as not published and leaves the entry as it was, so a negative
        // attribute value cannot be read back.
        if (value >= 0) record.ints[i] = {1, value};
        const int32_t flag = LobbyId_GetDataInt(lobby, "RoomSearchKey_SearchAttributes_Bool_" + std::to_string(i + kBoolKeyFirst));
        if (flag >= 0) record.bools[i] = {1, uint8_t(flag != 0)};
        const auto text = DecodedBlock(
            LobbyId_GetData(lobby, "RoomSearchKey_SearchAttributes_String_" + std::to_string(i + kStringKeyFirst)));
        SessionStringAttribute& entry = record.strings[i];
        entry = SessionStringAttribute();
        entry.set = 1;
        // The length stops one short of the field's size, which keeps the last byte for the
        // terminator even when the decoded text has none.
        const size_t length = strnlen(reinterpret_cast<const char*>(text.data()), kSessionStringAttributeBytes - 1);
        std::memcpy(entry.value, text.data(), length);
    }
}

// Fills the record of one answered lobby; false when the lobby's data does
// not fit the record.
bool FillRecord(WebApiRun& run, LobbyClient* client, uint64_t lobby, uint32_t flags, int32_t capacity,
                GameSessionRecord& record) {
    // This asks whether this machine is in any lobby at all, not whether it is in the one being
    // read.
    const bool inRoom = LobbyId_IsLobby(GameSession_CurrentLobby());
    const int32_t maxMembers = LobbyId_GetDataInt(lobby, "RoomSearchKey_MaxMemberNum");
    // The member limit and the owner are mandatory: flags without either of them fail every
    // record, and so does a lobby that publishes no positive limit.
    if (maxMembers <= 0 || !(flags & kSessionReadMaxMembers) || !(flags & kSessionReadOwner)) return false;
    record.maxMembers = maxMembers;
    record.owner = LobbyId_GetOwnerId(lobby);
    record.ownerName = record.owner != 0 ? OwnerName(run, client, record.owner) : std::string();
    if (flags & kSessionReadCustomData1)
        record.customDataValid &= ReadCustomData(lobby, "RoomSearchKey_CustomData1", &record.customData1, &record.customData1Size);
    if (flags & kSessionReadCustomData2)
        record.customDataValid &= ReadCustomData(lobby, "RoomSearchKey_CustomData2", &record.customData2, &record.customData2Size);
    const int32_t count = LobbyId_GetMemberCount(lobby);
    // Without the members flag there is room for none, so a lobby with even one member is refused.
    // With a capacity of 4, a lobby of five fails at j = 4 instead of being cut to four.
    const int32_t room = flags & kSessionReadMembers ? capacity : 0;
    record.members.clear();
    for (int32_t j = 0; j < count; ++j) {
        if (j >= room) return false;
        // Outside a room only the owner is known by name.
        const uint64_t id = inRoom ? LobbyId_GetMemberByIndex(lobby, j) : record.owner;
        // With no current room, a lobby of three lists its owner three times; the list's length
        // still matches the member count.
        const std::string name = inRoom ? client->GetFriendPersonaName(id) : record.ownerName;
        record.members.push_back({id, name.substr(0, kSessionNameChars)});
    }
    if (flags & kSessionReadAttributes) ReadAttributes(lobby, record);
    // Set last, so Found passes over a record that was given up halfway.
    record.filled = true;
    return true;
}
}  // namespace

// Has to run before the condition setters: until then the list is empty, every index is out of
// range and Prepare refuses the search. Release empties it again.
void SessionSearchRequest::ResetConditions() { conditions_.assign(kSessionSearchConditions, SessionSearchCondition()); }

bool SessionSearchRequest::SetCondition(int index, const SessionSearchCondition& condition) {
    if (index < 0 || size_t(index) >= conditions_.size()) return false;
    conditions_[index] = condition;
    return true;
}

// The index picks both the slot and the attribute, so index 2 fills slot 2 for Int_9. A bool or
// string condition set later at the same index replaces this one. Negative indexes are refused by
// SetCondition.
bool SessionSearchRequest::SetIntCondition(int index, int32_t op, int32_t value) {
    SessionSearchCondition condition;
    condition.op = op;
    condition.attribute = index + kIntKeyFirst;
    condition.type = 1;
    condition.intValue = value;
    return index < kSessionAttributes && SetCondition(index, condition);
}

bool SessionSearchRequest::SetBoolCondition(int index, int32_t op, bool value) {
    SessionSearchCondition condition;
    condition.op = op;
    condition.attribute = index + kBoolKeyFirst;
    condition.type = 2;
    condition.boolValue = value ? 1 : 0;
    return index < kSessionAttributes && SetCondition(index, condition);
}

bool SessionSearchRequest::SetStringCondition(int index, int32_t op, const std::string& text) {
    SessionSearchCondition condition;
    condition.op = op;
    // String conditions all test the first string attribute; the index only chooses the slot,
    // which is why it is not held against kSessionAttributes.
    condition.attribute = kStringKeyFirst;
    condition.type = 3;
    std::memcpy(condition.text, text.data(), std::min(text.size(), sizeof condition.text - 1));
    return SetCondition(index, condition);
}

void SessionSearchRequest::SetMaxResults(int32_t count) {
    // A count out of range becomes the default rather than the nearest limit, so 0 and a count
    // above the maximum give the same result.
    maxResults_ = count >= 1 && count <= kSessionSearchMaxResults ? count : kSessionSearchDefaultResults;
}

std::vector<std::string> SessionSearchRequest::Results() const {
    return results_ ? *results_ : std::vector<std::string>();
}

void SessionSearchRequest::Release() {
    conditions_.clear();
    searchIndex_.clear();
    maxResults_ = kSessionSearchDefaultResults;
    results_.reset();
}

WebApiJob SessionSearchRequest::Prepare() {
    // Replaced before the checks, so a refused search also drops the ids of the one before it.
    results_ = std::make_shared<std::vector<std::string>>();
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || conditions_.empty() || searchIndex_.empty()) return nullptr;
    return [client, conditions = conditions_, maxResults = maxResults_, results = results_](WebApiRun& run) {
        // A condition of an unknown type fails the search before any filter
        // is handed to the client.
        for (const SessionSearchCondition& c : conditions) {
            if (c.op != 0 && (c.type < 1 || c.type > 3)) {
                run.SetErrorState(0, kWebApiStoreRefused);
                return;
            }
        }
        // Filters add up on the client ahead of RequestLobbyList. A string is converted with its
        // whole fixed buffer, unused bytes included, so the published text must have been made
        // from a buffer of the same size to compare equal.
        for (const SessionSearchCondition& c : conditions) {
            if (c.op == 0) continue;
            const std::string number = std::to_string(c.attribute);
            if (c.type == 1)
                client->AddRequestLobbyListNumericalFilter("RoomSearchKey_SearchAttributes_Int_" + number, c.intValue,
                                                           Comparison(c.op));
            else if (c.type == 2)
                client->AddRequestLobbyListNumericalFilter("RoomSearchKey_SearchAttributes_Bool_" + number,
                                                           c.boolValue != 0 ? 1 : 0, Comparison(c.op));
            else
                client->AddRequestLobbyListStringFilter("RoomSearchKey_SearchAttributes_String_" + number,
                                                        Session_HexText(c.text, sizeof c.text), Comparison(c.op));
        }
        client->AddRequestLobbyListResultCountFilter(maxResults);
        struct Outcome {
            std::atomic<bool> done{false};
            std::atomic<int32_t> count{-1};
        };
        // Shared with the callback, which may still hold it after this job has given up waiting
        // and returned.
        auto outcome = std::make_shared<Outcome>();
        const uint64_t handle = client->RequestLobbyList([outcome](const LobbyMatchListResult& result) {
            // The count is stored before done, so a waiter that sees done also sees the count. A
            // failed call gives -1, which keeps it apart from an empty list: 0 lobbies is a
            // success without results.
            outcome->count = result.io_failure ? -1 : int32_t(result.count);
            outcome->done = true;
        });
        // A zero handle means the request was not taken, so there is nothing to wait for or
        // cancel.
        if (handle == 0 || !run.WaitFor([&] { return outcome->done.load(); }, kSearchCallLimitMs)) {
            if (handle != 0) client->CancelCall(handle);
            run.SetErrorState(0, kWebApiStoreRefused);
            return;
        }
        if (outcome->count < 0) {
            run.SetErrorState(0, kWebApiStoreRefused);
            return;
        }
        const int32_t examined = std::min<int32_t>(outcome->count, kSessionSearchExamined);
        for (int32_t i = 0; i < examined; ++i) {
            const uint64_t lobby = client->GetLobbyByIndex(i);
            // Lobbies owned by this user are left out after the count limit was applied: of five
            // returned, one of them owned, four ids remain.
            if (!LobbyId_IsLobby(lobby) || client->GetLobbyOwner(lobby) == client->UserId()) continue;
            results->push_back(std::to_string(lobby));
        }
        run.SetState(kWebApiSuccess);
    };
}

void GameSessionsReadRequest::SetSessionIds(const std::vector<std::string>& ids) {
    records_ = std::make_shared<std::vector<GameSessionRecord>>(ids.size());
    // A 64-bit id has at most 20 decimal digits, so the cut does not touch a valid lobby id.
    for (size_t i = 0; i < ids.size(); ++i) (*records_)[i].sessionId = ids[i].substr(0, kSessionIdChars);
}

// Needs SetSessionIds first, and flags of 0 are accepted here but make Prepare refuse the read.
bool GameSessionsReadRequest::SetResponseFlags(uint32_t flags, int32_t memberCapacity) {
    if (records_->empty()) return false;
    flags_ = flags;
    memberCapacity_ = std::max(memberCapacity, 0);
    return true;
}

// The pointers lead into the current record set; fetch them again after SetSessionIds or Prepare,
// which replace it.
std::vector<const GameSessionRecord*> GameSessionsReadRequest::Found() const {
    std::vector<const GameSessionRecord*> found;
    for (const GameSessionRecord& record : *records_)
        if (record.filled) found.push_back(&record);
    return found;
}

WebApiJob GameSessionsReadRequest::Prepare() {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || records_->empty() || flags_ == 0) return nullptr;
    // A fresh set of records for this run: a worker of an earlier run that
    // was finished early may still hold the old one.
    auto records = std::make_shared<std::vector<GameSessionRecord>>(records_->size());
    for (size_t i = 0; i < records->size(); ++i) (*records)[i].sessionId = (*records_)[i].sessionId;
    records_ = records;
    return [client, records, flags = flags_, capacity = memberCapacity_](WebApiRun& run) {
        std::vector<uint64_t> answered;
        // Lobbies are asked one after the other, each with its own limit, so three ids can take up
        // to 30 seconds before any record is filled.
        for (const GameSessionRecord& record : *records) {
            const uint64_t lobby = SessionLobby(record.sessionId);
            // This request's own answer: the lobby's data updates that the
            // service sends after each write (ours too) come in between,
            // each with the lobby as it was at that write, and are no answer
            // to it.
            auto answer = std::make_shared<LobbyReadAnswer>();
            const bool asked = client->RequestLobbyData(lobby, [answer](bool success) {
                // Success is written before done, since the waiting job reads it as soon as done
                // is seen.
                answer->success = success;
                answer->done = true;
            });
            if (!asked) continue;  // refused: left out
            // A missing answer ends the whole read, whereas a refused request or an answer without
            // success only leaves that one record unfilled.
            if (!run.WaitFor([&] { return answer->done.load(); }, kSearchCallLimitMs)) {
                run.SetErrorState(0, kWebApiDataMissing);
                return;
            }
            if (answer->success) answered.push_back(lobby);
        }
        for (const uint64_t lobby : answered) {
            // The match is by text, so an id written with leading zeros finds no record and fails
            // the read. Of two equal ids only the first record is filled, as the search stops
            // there both times.
            auto record = std::find_if(records->begin(), records->end(), [&](const GameSessionRecord& r) {
                return r.sessionId == std::to_string(lobby);
            });
            if (record == records->end() || !FillRecord(run, client, lobby, flags, capacity, *record)) {
                run.SetErrorState(0, kWebApiDataMissing);
                return;
            }
        }
        run.SetState(kWebApiSuccess);
    };
}
