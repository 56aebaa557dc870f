/*
 * Turns the text of the peer settings into a bind endpoint, a peer table and fault settings.
 * PeerMessageConfig_Read fetches each setting through the given lookup and passes it to its
 * parser. The two list parsers split at commas, build their result aside and hand it over only
 * when every part is good. The first bad part ends the work with a message quoting it, so error
 * must not be null.
 */
#include "platform/store/peer_config.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstdlib>

namespace {

constexpr uint32_t kMaxFaultMs = 60000;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Succeeds only when the whole text is one number that fits T: "0x10" gives 16, "12x" fails. The
// 12 is already stored by then, so callers must not use out after a failure.
template <typename T>
bool ParseNumber(std::string_view text, T* out) {
    text = Trim(text);
    int base = 10;
    // from_chars does not accept the 0x prefix itself, so it is cut off here.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out, base);
    return error == std::errc() && end == text.data() + text.size();
}

// Splits text at separator, calling each(part) until it answers false.
template <typename Each>
bool ForEachPart(std::string_view text, char separator, Each each) {
    while (!text.empty()) {
        const size_t cut = text.find(separator);
        const std::string_view part = Trim(text.substr(0, cut));
        // Empty parts are skipped: "a,,b," calls each for a and b only, and an empty text succeeds
        // without a call.
        if (!part.empty() && !each(part)) return false;
        // Must come before the removal below: npos + 1 wraps to 0, which would remove nothing and
        // loop forever.
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
    return true;
}

// False for an unknown key as well as for a bad value, so a misspelt name is reported rather than
// ignored.
bool SetFault(std::string_view key, std::string_view value, PeerFaults* faults) {
    struct Field {
        const char* key;
        uint32_t PeerFaults::* field;
        uint32_t limit;
    };
    static const Field kFields[] = {
        {"loss", &PeerFaults::loss_percent, 100},       {"duplicate", &PeerFaults::duplicate_percent, 100},
        {"delay", &PeerFaults::delay_ms, kMaxFaultMs},  {"jitter", &PeerFaults::jitter_ms, kMaxFaultMs},
        {"reorder", &PeerFaults::reorder_percent, 100}, {"hold", &PeerFaults::reorder_hold_ms, kMaxFaultMs},
    };
    for (const Field& field : kFields) {
        if (key != field.key) continue;
        uint32_t number = 0;
        // The limit is checked before storing: "loss=150" is over 100 and leaves the field as it
        // was.
        if (!ParseNumber(value, &number) || number > field.limit) return false;
        faults->*field.field = number;
        return true;
    }
    if (key == "partition") {
        uint32_t on = 0;
        if (!ParseNumber(value, &on) || on > 1) return false;
        faults->partition = on == 1;
        return true;
    }
    // Stored before the range check, which does no harm because PeerFaults_Parse drops its copy on
    // failure.
    if (key == "channel") return ParseNumber(value, &faults->channel) && faults->channel >= -1 && faults->channel <= 255;
    if (key == "seed") return ParseNumber(value, &faults->seed);
    return false;
}

}  // namespace

bool PeerEndpoint_Parse(std::string_view text, PeerEndpoint* out) {
    text = Trim(text);
    const size_t colon = text.rfind(':');
    // The longest dotted IPv4 address has 15 characters, so a colon further in cannot follow one.
    if (colon == std::string_view::npos || colon > 15) return false;
    const std::string host(text.substr(0, colon));
    in_addr address{};
    uint16_t port = 0;
    // Parsing into 16 bits refuses ports above 65535. Port 0 passes here, but PeerTable_Parse
    // refuses it for a peer.
    if (inet_pton(AF_INET, host.c_str(), &address) != 1 || !ParseNumber(text.substr(colon + 1), &port)) return false;
    // Kept in host byte order, with the first dotted number in the top byte; PeerEndpoint_Text
    // turns it back.
    out->ipv4 = ntohl(address.s_addr);
    out->port = port;
    return true;
}

std::string PeerEndpoint_Text(const PeerEndpoint& endpoint) {
    in_addr address{htonl(endpoint.ipv4)};
    char host[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, host, sizeof host);
    return std::string(host) + ":" + std::to_string(endpoint.port);
}

bool PeerTable_Parse(std::string_view text, std::vector<PeerEntry>* out, std::string* error) {
    std::vector<PeerEntry> entries;
    const bool ok = ForEachPart(text, ',', [&](std::string_view part) {
        const size_t at = part.find('@');
        PeerEntry entry;
        if (at == std::string_view::npos || !ParseNumber(part.substr(0, at), &entry.id) || entry.id == 0 ||
            !PeerEndpoint_Parse(part.substr(at + 1), &entry.endpoint) || entry.endpoint.port == 0) {
            *error = "bad peer entry \"" + std::string(part) + "\" (want id@a.b.c.d:port)";
            return false;
        }
        entries.push_back(entry);
        return true;
    });
    // Replaces the old table rather than adding to it; after a failure the old one stands.
    if (ok) *out = std::move(entries);
    return ok;
}

bool PeerFaults_Parse(std::string_view text, PeerFaults* out, std::string* error) {
    // Starts from the defaults, so a fault the text does not name gets its default, not its
    // earlier value in out.
    PeerFaults faults;
    const bool ok = ForEachPart(text, ',', [&](std::string_view part) {
        const size_t equals = part.find('=');
        if (equals != std::string_view::npos && SetFault(Trim(part.substr(0, equals)), part.substr(equals + 1), &faults))
            return true;
        *error = "bad fault setting \"" + std::string(part) + "\"";
        return false;
    });
    if (ok) *out = faults;
    return ok;
}

// A setting the lookup answers with null leaves its field alone. After a failure, config may
// already hold the settings read before the bad one.
bool PeerMessageConfig_Read(const PeerSettingLookup& lookup, PeerMessageConfig* config, std::string* error) {
    if (const char* bind = lookup("TALVORIN_PEER_BIND"); bind && !PeerEndpoint_Parse(bind, &config->bind)) {
        *error = std::string("bad TALVORIN_PEER_BIND \"") + bind + "\" (want a.b.c.d:port)";
        return false;
    }
    // Set but empty, this gives an empty table, whereas an empty bind setting is an error.
    if (const char* peers = lookup("TALVORIN_PEERS"); peers && !PeerTable_Parse(peers, &config->peers, error))
        return false;
    if (const char* faults = lookup("TALVORIN_PEER_FAULTS"); faults && !PeerFaults_Parse(faults, &config->faults, error))
        return false;
    return true;
}

bool PeerMessageConfig_FromEnvironment(PeerMessageConfig* config, std::string* error) {
    return PeerMessageConfig_Read([](const char* name) { return std::getenv(name); }, config, error);
}
