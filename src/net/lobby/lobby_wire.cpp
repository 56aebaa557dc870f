#include "net/lobby/lobby_wire.h"

#include <algorithm>
#include <charconv>

#include "files/byte_order.h"
#include "net/lobby/board_wire.h"

namespace {

template <typename T>
bool Compare(const T& lobby, const T& wanted, LobbyComparison comparison) {
    switch (comparison) {
        case LobbyComparison::LessOrEqual: return lobby <= wanted;
        case LobbyComparison::Less: return lobby < wanted;
        case LobbyComparison::Equal: return lobby == wanted;
        case LobbyComparison::Greater: return lobby > wanted;
        case LobbyComparison::GreaterOrEqual: return lobby >= wanted;
        case LobbyComparison::NotEqual: return lobby != wanted;
    }
    return false;
}

bool ReadPairs(LobbyReader& in, size_t valueLimit, LobbyKeyValues* out) {
    const uint16_t count = in.U16();
    for (uint16_t i = 0; i < count && in.Ok(); ++i) {
        std::string key = in.Str(kLobbyMaxKeyBytes);
        std::string value = in.Str(valueLimit);
        out->emplace_back(std::move(key), std::move(value));
    }
    return in.Ok();
}

void WritePairs(LobbyWriter& out, const LobbyKeyValues& data) {
    out.U16(uint16_t(data.size()));
    for (const auto& [key, value] : data) out.Str(key).Str(value);
}

}  // namespace

bool LobbyValue_Whole(std::string_view text, int64_t* out) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, *out);
    return error == std::errc() && stop == end && !text.empty();
}

const char* LobbyStatus_Text(LobbyStatus status) {
    switch (status) {
        case LobbyStatus::Ok: return "done";
        case LobbyStatus::NotSignedIn: return "not signed in to the lobby service";
        case LobbyStatus::WrongSecret: return "this player's id is already used with another secret";
        case LobbyStatus::NotYours: return "only the lobby's owner, or the player itself, may change that";
        case LobbyStatus::NotFound: return "the lobby or player does not exist (any more)";
        case LobbyStatus::Full: return "the lobby is full";
        case LobbyStatus::NotMember: return "the player is not in that lobby";
        case LobbyStatus::TooLarge: return "the lobby's or member's data would pass the size it may have";
        case LobbyStatus::BadRequest: return "the lobby service refused a value out of its range";
        case LobbyStatus::Failed: return "the lobby service's storage failed";
        case LobbyStatus::AlreadySignedIn: return "this player is already signed in elsewhere";
        case LobbyStatus::OverLimit:
            return "the player is in as many lobbies, or keeps as much lobby data, as the lobby service allows: "
                   "leave a lobby first";
        case LobbyStatus::NotInvited: return "the lobby is private: only its members and the players they invite may see or enter it";
    }
    return "the lobby service gave an unknown answer";
}

bool LobbyFilter_Matches(const LobbyFilter& filter, const LobbyKeyValues& data) {
    const std::string* value = LobbyKeyValues_Find(data, filter.key);
    const std::string empty;
    if (!filter.numeric) return Compare<std::string_view>(value ? *value : empty, filter.text, filter.comparison);
    int64_t number = 0;
    return value && LobbyValue_Whole(*value, &number) && Compare(number, filter.number, filter.comparison);
}

const std::string* LobbyKeyValues_Find(const LobbyKeyValues& data, std::string_view key) {
    for (const auto& entry : data)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

void LobbyKeyValues_Set(LobbyKeyValues* data, std::string_view key, std::string_view value) {
    for (auto it = data->begin(); it != data->end(); ++it) {
        if (it->first != key) continue;
        if (value.empty())
            data->erase(it);
        else
            it->second = value;
        return;
    }
    if (!value.empty()) data->emplace_back(std::string(key), std::string(value));
}

size_t LobbyKeyValues_Bytes(const LobbyKeyValues& data) {
    size_t total = 0;
    for (const auto& [key, value] : data) total += key.size() + value.size();
    return total;
}

LobbyWriter& LobbyWriter::U8(uint8_t value) {
    body_.push_back(value);
    return *this;
}

LobbyWriter& LobbyWriter::U16(uint16_t value) {
    uint8_t bytes[2];
    Le_WriteU16(bytes, value);
    body_.insert(body_.end(), bytes, bytes + 2);
    return *this;
}

LobbyWriter& LobbyWriter::U32(uint32_t value) {
    uint8_t bytes[4];
    Le_WriteU32(bytes, value);
    body_.insert(body_.end(), bytes, bytes + 4);
    return *this;
}

LobbyWriter& LobbyWriter::U64(uint64_t value) { return U32(uint32_t(value)).U32(uint32_t(value >> 32)); }

LobbyWriter& LobbyWriter::Str(std::string_view text) {
    const size_t size = std::min<size_t>(text.size(), 0xFFFF);
    U16(uint16_t(size));
    body_.insert(body_.end(), text.begin(), text.begin() + size);
    return *this;
}

LobbyWriter& LobbyWriter::Lobby(const LobbyInfo& lobby) {
    U64(lobby.id).U64(lobby.owner).U8(lobby.type).U32(lobby.limit);
    WritePairs(*this, lobby.data);
    U16(uint16_t(lobby.members.size()));
    for (const LobbyMember& member : lobby.members) {
        U64(member.id).Str(member.name).U32(member.ipv4).U16(member.port).Str(member.location);
        WritePairs(*this, member.data);
    }
    return *this;
}

LobbyWriter& LobbyWriter::Append(const LobbyWriter& more) {
    body_.insert(body_.end(), more.body_.begin(), more.body_.end());
    return *this;
}

std::vector<uint8_t> LobbyWriter::Frame() const {
    std::vector<uint8_t> frame(4 + body_.size());
    Le_WriteU32(frame.data(), uint32_t(body_.size()));
    std::copy(body_.begin(), body_.end(), frame.begin() + 4);
    return frame;
}

const uint8_t* LobbyReader::Take(size_t count) {
    if (failed_ || size_ - offset_ < count) {
        failed_ = true;
        return nullptr;
    }
    const uint8_t* at = data_ + offset_;
    offset_ += count;
    return at;
}

uint8_t LobbyReader::U8() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
}

uint16_t LobbyReader::U16() {
    const uint8_t* p = Take(2);
    return p ? Le_ReadU16(p) : 0;
}

uint32_t LobbyReader::U32() {
    const uint8_t* p = Take(4);
    return p ? Le_ReadU32(p) : 0;
}

uint64_t LobbyReader::U64() {
    const uint64_t low = U32();
    return low | uint64_t(U32()) << 32;
}

std::string LobbyReader::Rest() {
    const size_t size = failed_ ? 0 : size_ - offset_;
    const uint8_t* p = Take(size);
    return p ? std::string(reinterpret_cast<const char*>(p), size) : std::string();
}

std::string LobbyReader::Str(size_t limit) {
    const uint16_t size = U16();
    if (size > limit) failed_ = true;
    const uint8_t* p = Take(size);
    return p ? std::string(reinterpret_cast<const char*>(p), size) : std::string();
}

bool LobbyReader::Lobby(LobbyInfo* out) {
    out->id = U64();
    out->owner = U64();
    out->type = U8();
    out->limit = U32();
    if (!ReadPairs(*this, kLobbyMaxValueBytes, &out->data)) return false;
    const uint16_t count = U16();
    if (count > kLobbyMaxMembers) failed_ = true;
    for (uint16_t i = 0; i < count && Ok(); ++i) {
        LobbyMember member;
        member.id = U64();
        member.name = Str(kLobbyMaxNameBytes);
        member.ipv4 = U32();
        member.port = U16();
        member.location = Str(kLobbyMaxLocationBytes);
        ReadPairs(*this, kLobbyMaxValueBytes, &member.data);
        out->members.push_back(std::move(member));
    }
    return Ok();
}

bool LobbyRequest_Read(const uint8_t* data, size_t size, LobbyRequest* out) {
    LobbyReader in(data, size);
    out->kind = LobbyKind(in.U8());
    out->serial = in.U32();
    switch (out->kind) {
        case LobbyKind::SignIn:
            out->user = in.U64();
            out->value = in.Str(kLobbySecretBytes);
            out->name = in.Str(kLobbyMaxNameBytes);
            out->ipv4 = in.U32();
            out->port = in.U16();
            out->location = in.Str(kLobbyMaxLocationBytes);
            if (out->value.size() != kLobbySecretBytes) return false;
            break;
        case LobbyKind::CreateLobby:
            out->type = in.U8();
            out->count = in.U32();
            break;
        case LobbyKind::JoinLobby:
        case LobbyKind::LeaveLobby:
        case LobbyKind::GetLobby: out->lobby = in.U64(); break;
        case LobbyKind::ListLobbies: {
            const uint16_t count = in.U16();
            if (count > kLobbyMaxFilters) return false;
            for (uint16_t i = 0; i < count && in.Ok(); ++i) {
                LobbyFilter filter;
                filter.numeric = in.U8() != 0;
                filter.key = in.Str(kLobbyMaxKeyBytes);
                if (filter.numeric)
                    filter.number = in.I64();
                else
                    filter.text = in.Str(kLobbyMaxValueBytes);
                const int8_t comparison = in.I8();
                if (comparison < -2 || comparison > 3) return false;
                filter.comparison = LobbyComparison(comparison);
                out->filters.push_back(std::move(filter));
            }
            out->count = in.U32();
            break;
        }
        case LobbyKind::SetLobbyData:
            out->lobby = in.U64();
            out->key = in.Str(kLobbyMaxKeyBytes);
            out->value = in.Str(kLobbyMaxValueBytes);
            break;
        case LobbyKind::SetMemberData:
            out->lobby = in.U64();
            out->user = in.U64();
            out->key = in.Str(kLobbyMaxKeyBytes);
            out->value = in.Str(kLobbyMaxValueBytes);
            break;
        case LobbyKind::SendChat:
            out->lobby = in.U64();
            out->value = in.Str(kLobbyMaxChatBytes);
            break;
        case LobbyKind::GetUser: out->user = in.U64(); break;
        case LobbyKind::ServerTime: break;
        case LobbyKind::InviteToLobby:
            out->lobby = in.U64();
            out->user = in.U64();
            break;
        case LobbyKind::Board: {
            out->board = in.Rest();
            LobbyReader fields(reinterpret_cast<const uint8_t*>(out->board.data()), out->board.size());
            BoardRequest board;
            if (!BoardRequest_Read(fields, &board) || !fields.Done()) return false;
            break;
        }
        default: return false;
    }
    return in.Done();
}

std::optional<std::vector<uint8_t>> LobbyFrameBuffer::Next() {
    if (broken_ || bytes_.size() - start_ < 4) return std::nullopt;
    const uint32_t size = Le_ReadU32(bytes_.data() + start_);
    if (size == 0 || size > maxBody_) {
        broken_ = true;
        return std::nullopt;
    }
    if (bytes_.size() - start_ - 4 < size) return std::nullopt;
    const auto begin = bytes_.begin() + ptrdiff_t(start_ + 4);
    std::vector<uint8_t> body(begin, begin + size);
    start_ += 4 + size;
    // Drop what was handed out once it is most of the buffer, so a long
    // connection does not keep every byte it ever read.
    if (start_ > 4096 && start_ * 2 > bytes_.size()) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + ptrdiff_t(start_));
        start_ = 0;
    }
    return body;
}
