// What the peer-message layer of one process is told: its own id, where its
// UDP socket binds, the id-to-endpoint map of the peers it may talk to, and
// the network faults it plays below the game (for tests and for trying the
// game's resends by hand).
//
// Text forms, as the environment gives them:
//   TALVORIN_PEER_BIND    "127.0.0.1:47001" (default 127.0.0.1 with a port
//                         the system picks)
//   TALVORIN_PEERS        "2@127.0.0.1:47002,3@127.0.0.1:47003": id (decimal
//                         or 0x hex) at endpoint, comma-separated
//   TALVORIN_PEER_FAULTS  "loss=10,duplicate=10,delay=20,jitter=5,reorder=10,
//                         hold=30,partition=1,channel=4,seed=7" (every key
//                         optional; percentages 0..100, times in ms up to a
//                         minute; channel -1 or absent: every channel)
// Endpoints are numeric IPv4 addresses: the layer never asks a name server.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PeerEndpoint {
    uint32_t ipv4 = 0x7F000001;  // host byte order; 127.0.0.1
    uint16_t port = 0;

    bool operator==(const PeerEndpoint&) const = default;
    auto operator<=>(const PeerEndpoint&) const = default;
};

// Faults played on the datagrams this process sends (a partition drops what
// it receives as well). Every decision comes from a generator seeded here,
// so a seed repeats the same faults for the same traffic.
struct PeerFaults {
    uint32_t loss_percent = 0;
    uint32_t duplicate_percent = 0;  // sent twice, the copy with its own delay
    uint32_t delay_ms = 0;           // every datagram this late
    uint32_t jitter_ms = 0;          // and up to this much later again, order kept
    uint32_t reorder_percent = 0;    // held back hold_ms more, so later ones pass
    uint32_t reorder_hold_ms = 0;
    bool partition = false;  // nothing leaves or arrives
    int32_t channel = -1;    // the one channel they apply to; -1 every channel
    uint64_t seed = 1;

    bool Any() const {
        return loss_percent || duplicate_percent || delay_ms || jitter_ms || reorder_percent || partition;
    }
    bool AppliesTo(uint8_t on) const { return channel < 0 || channel == on; }
};

struct PeerEntry {
    uint64_t id = 0;
    PeerEndpoint endpoint;
};

struct PeerMessageConfig {
    uint64_t local_id = 0;
    PeerEndpoint bind;
    std::vector<PeerEntry> peers;
    PeerFaults faults;
    // How long a reliable message may wait for its acknowledgement before
    // its stream is given up.
    int64_t give_up_ms = 5000;
};

bool PeerEndpoint_Parse(std::string_view text, PeerEndpoint* out);
std::string PeerEndpoint_Text(const PeerEndpoint& endpoint);
bool PeerTable_Parse(std::string_view text, std::vector<PeerEntry>* out, std::string* error);
bool PeerFaults_Parse(std::string_view text, PeerFaults* out, std::string* error);

// Reads the three settings through lookup (null: not set) into config, whose
// local id the caller gives. false with the reason when one is malformed.
using PeerSettingLookup = std::function<const char*(const char* name)>;
bool PeerMessageConfig_Read(const PeerSettingLookup& lookup, PeerMessageConfig* config, std::string* error);
// The same from the process environment.
bool PeerMessageConfig_FromEnvironment(PeerMessageConfig* config, std::string* error);
