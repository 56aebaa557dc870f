/*
 * Checks the text settings of the peer-message layer from the smallest part up: one endpoint, the
 * table of ids at endpoints, the fault knobs, and then all three read together through a lookup
 * function. The parsers return false on bad text and leave the caller's previous value as it was,
 * which the tests prove by filling in a marker value first.
 */
#include "platform/store/peer_config.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(PeerConfig, EndpointsAreNumericIpv4WithAPort) {
    struct Case {
        const char* text;
        const char* written;  // as the layer names it back; null when refused
    };
    // Blanks around the text are dropped and port 0 is accepted at this level. 65536 is one past
    // the largest 16-bit port, and a host name is refused rather than resolved.
    const Case cases[] = {
        {"127.0.0.1:47001", "127.0.0.1:47001"},
        {" 127.0.0.2:0 ", "127.0.0.2:0"},
        {"localhost:47001", nullptr},
        {"127.0.0.1", nullptr},
        {"127.0.0.1:65536", nullptr},
        {"127.0.0.1:-1", nullptr},
        {"127.0.0.1:12x", nullptr},
        {"[::1]:47001", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        PeerEndpoint endpoint;
        ASSERT_EQ(PeerEndpoint_Parse(c.text, &endpoint), c.written != nullptr) << c.text;
        if (c.written) {
            EXPECT_EQ(PeerEndpoint_Text(endpoint), c.written);
        }
    }
    PeerEndpoint endpoint;
    ASSERT_TRUE(PeerEndpoint_Parse("127.0.0.1:47001", &endpoint));
    // The first number is the most significant byte: 127 is 0x7F and the last 1 is the lowest
    // byte.
    EXPECT_EQ(endpoint.ipv4, 0x7F000001u);
    EXPECT_EQ(endpoint.port, 47001);
}

TEST(PeerConfig, PeerTableNamesIdsAtEndpoints) {
    std::vector<PeerEntry> peers;
    std::string error;
    // Ids may be written in decimal or in hex with 0x, and a blank may follow the comma.
    ASSERT_TRUE(PeerTable_Parse("2@127.0.0.1:47002, 0x0110000100000003@127.0.0.1:47003", &peers, &error)) << error;
    ASSERT_EQ(peers.size(), 2u);
    EXPECT_EQ(peers[0].id, 2u);
    EXPECT_EQ(peers[0].endpoint.port, 47002);
    EXPECT_EQ(peers[1].id, 0x0110000100000003u);

    // A table entry is stricter than a bare endpoint: port 0 is refused here, as is id 0. The last
    // text starts with a good entry, so entries must not reach the caller's table before the whole
    // text has been read.
    for (const char* bad : {"2", "0@127.0.0.1:1", "x@127.0.0.1:1", "2@127.0.0.1:0", "2@host:1", "2@127.0.0.1:1,3@"}) {
        peers = {PeerEntry{9, PeerEndpoint()}};
        EXPECT_FALSE(PeerTable_Parse(bad, &peers, &error)) << bad;
        EXPECT_NE(error.find("bad peer entry"), std::string::npos) << bad;
        EXPECT_EQ(peers.size(), 1u) << "a bad table leaves the old one: " << bad;
    }
}

TEST(PeerConfig, FaultsReadEveryKnobAndRefuseNonsense) {
    PeerFaults faults;
    std::string error;
    ASSERT_TRUE(PeerFaults_Parse("loss=10,duplicate=5,delay=20,jitter=3,reorder=7,hold=30,partition=1,channel=4,seed=9",
                                 &faults, &error))
        << error;
    EXPECT_EQ(faults.loss_percent, 10u);
    EXPECT_EQ(faults.duplicate_percent, 5u);
    EXPECT_EQ(faults.delay_ms, 20u);
    EXPECT_EQ(faults.jitter_ms, 3u);
    EXPECT_EQ(faults.reorder_percent, 7u);
    EXPECT_EQ(faults.reorder_hold_ms, 30u);
    EXPECT_TRUE(faults.partition);
    EXPECT_EQ(faults.channel, 4);
    EXPECT_EQ(faults.seed, 9u);
    // The setting channel=4 confines the faults to that channel.
    EXPECT_TRUE(faults.AppliesTo(4));
    EXPECT_FALSE(faults.AppliesTo(2));

    for (const char* bad : {"loss=101", "delay=60001", "partition=2", "channel=256", "channel=-2", "speed=1", "loss",
                            "loss=-1", "loss=1x"}) {
        faults = PeerFaults();
        faults.loss_percent = 3;
        EXPECT_FALSE(PeerFaults_Parse(bad, &faults, &error)) << bad;
        EXPECT_EQ(faults.loss_percent, 3u) << "a bad setting leaves the faults: " << bad;
    }
}

TEST(PeerConfig, ReadsTheThreeSettingsAndNamesTheBadOne) {
    std::map<std::string, std::string> settings = {
        {"TALVORIN_PEER_BIND", "127.0.0.1:47001"},
        {"TALVORIN_PEERS", "2@127.0.0.1:47002"},
        {"TALVORIN_PEER_FAULTS", "loss=20"},
    };
    // Null stands for a setting that is absent. The map is captured by reference, so the changes
    // made below are seen by the next read.
    auto lookup = [&settings](const char* name) -> const char* {
        auto found = settings.find(name);
        return found == settings.end() ? nullptr : found->second.c_str();
    };
    PeerMessageConfig config;
    std::string error;
    ASSERT_TRUE(PeerMessageConfig_Read(lookup, &config, &error)) << error;
    EXPECT_EQ(config.bind.port, 47001);
    ASSERT_EQ(config.peers.size(), 1u);
    EXPECT_EQ(config.faults.loss_percent, 20u);

    settings["TALVORIN_PEER_BIND"] = "0.0.0.0";
    EXPECT_FALSE(PeerMessageConfig_Read(lookup, &config, &error));
    EXPECT_NE(error.find("TALVORIN_PEER_BIND"), std::string::npos);

    settings.clear();
    PeerMessageConfig defaults;
    ASSERT_TRUE(PeerMessageConfig_Read(lookup, &defaults, &error));
    // With nothing set the read still succeeds and yields a default endpoint, no peers and no
    // faults.
    EXPECT_EQ(defaults.bind, PeerEndpoint());
    EXPECT_TRUE(defaults.peers.empty());
    EXPECT_FALSE(defaults.faults.Any());
}

}  // namespace
