// The battle set-up two machines agree on, its text form, and the
// handshake that compares it between two links over UDP on this machine.
#include <gtest/gtest.h>


#include <chrono>
#include <thread>

#include "net/online_link.h"
#include "rollback/online_match_setup.h"
#include "support/loopback_peers.h"

namespace {

TEST(OnlineMatchSetup, TextReadsBackAndBrokenEntriesAreRefusedByName) {
    OnlineMatchSetup setup;
    std::string error;
    ASSERT_TRUE(OnlineMatchSetup_Parse("seed=-5,chara=2/0,control=cpu/human,rounds=3", &setup, &error)) << error;
    EXPECT_EQ(setup.chara[0], 2);
    EXPECT_EQ(setup.control[0], 1);
    EXPECT_EQ(setup.control[1], 0);
    EXPECT_EQ(setup.seed, -5);
    OnlineMatchSetup again;
    ASSERT_TRUE(OnlineMatchSetup_Parse(OnlineMatchSetup_Text(setup), &again, &error));
    EXPECT_EQ(again, setup);
    EXPECT_TRUE(OnlineMatchSetup_Parse("", &again, &error));
    EXPECT_EQ(again, OnlineMatchSetup());

    for (const char* bad : {"chara=1", "chara=1/x", "chara=-1/0", "chara=0/64", "rounds=0", "rounds=4", "control=cpu/ai",
                            "stage=1,stage=2", "speed=3", "seed", "seed=99999999999", "color=1/2/3", ",rounds=1", "wins=100/0", "wins=1"}) {
        error.clear();
        EXPECT_FALSE(OnlineMatchSetup_Parse(bad, &again, &error)) << bad;
        EXPECT_NE(error.find("match set-up entry"), std::string::npos) << bad;
    }
}

// The set-up a side of a menus' match brings: its player's choice where it
// is one a set-up holds, else the first fighter, colour and stage.
TEST(OnlineMatchSetup, AMatchSideBringsItsPlayersFighterAndTheHostsRules) {
    const auto entry = [](int32_t chara, int32_t colour, int32_t stage) {
        NetMatchEntry own;
        own.set = 1;
        own.character = chara;
        own.colour = colour;
        own.stage = stage;
        return own;
    };
    struct Case {
        const char* name;
        int32_t side;
        NetMatchEntry own;
        int32_t rounds;
        const char* text;
    };
    const Case cases[] = {
        {"the host's choice", 0, entry(5, 9, 3), 1, "chara=5/1,color=9/1,control=human/human,stage=3,rounds=1,seed=77"},
        {"the guest's fighter on its side", 1, entry(5, 9, 3), 3,
         "chara=0/5,color=0/9,control=human/human,stage=3,rounds=3,seed=77"},
        {"nothing chosen", 0, NetMatchEntry(), 2, "chara=0/1,color=0/1,control=human/human,stage=0,rounds=2,seed=77"},
        {"values no set-up holds", 0, entry(64, -1, 256), 0,
         "chara=0/1,color=0/1,control=human/human,stage=0,rounds=2,seed=77"},
        {"rounds above three", 0, entry(2, 0, 0), 4, "chara=2/1,color=0/1,control=human/human,stage=0,rounds=2,seed=77"},
    };
    for (const Case& c : cases) {
        const OnlineMatchSetup setup = OnlineMatchSetup_ForMatch(c.side, c.own, c.rounds, 77, false);
        EXPECT_EQ(OnlineMatchSetup_Text(setup), std::string(c.text) + ",wins=0/0,ranked=no") << c.name;
        // What the host gives, the other machine reads back whole.
        OnlineMatchSetup back;
        std::string error;
        EXPECT_TRUE(OnlineMatchSetup_FromSelection(OnlineMatchSetup_ToSelection(setup, c.side), &back, &error))
            << c.name << ": " << error;
        EXPECT_EQ(back, setup) << c.name;
    }
    EXPECT_EQ(OnlineMatchSetup_ForMatch(0, NetMatchEntry(), 2, 1, true).ranked, 1);

    // The host's selection carries the battle, the guest's its fighter only.
    const OnlineMatchSetup setup = OnlineMatchSetup_ForMatch(1, entry(5, 9, 3), 1, 77, false);
    EXPECT_EQ(OnlineMatchSetup_ToMatchSelection(setup, 0), OnlineMatchSetup_ToSelection(setup, 0));
    const NetMatchSelection guest = OnlineMatchSetup_ToMatchSelection(setup, 1);
    EXPECT_FALSE(NetSelection_CarriesSetup(guest));
    EXPECT_EQ(guest.words[kNetSelectionCharacter], 5u);
    EXPECT_EQ(guest.words[kNetSelectionColour], 9u);
}

TEST(OnlineMatchSetup, TheSelectionCarriesTheWholeBattle) {
    OnlineMatchSetup setup;
    std::string error;
    ASSERT_TRUE(OnlineMatchSetup_Parse("chara=2/1,color=17/3,control=cpu/human,stage=4,rounds=3,seed=-9,wins=2/1", &setup, &error));
    const NetMatchSelection selection = OnlineMatchSetup_ToSelection(setup, 1);
    EXPECT_EQ(selection.words[kNetSelectionCharacter], 1u);
    EXPECT_EQ(selection.words[kNetSelectionColour], 3u);
    OnlineMatchSetup back;
    ASSERT_TRUE(OnlineMatchSetup_FromSelection(selection, &back, &error)) << error;
    EXPECT_EQ(back, setup);

    // From the other machine: none carried, or a value no set-up holds.
    EXPECT_FALSE(OnlineMatchSetup_FromSelection(NetMatchSelection(), &back, &error));
    // Every word but the seed's (the ninth), which takes any value.
    constexpr int32_t kSeedWord = kNetSelectionSetupFirst + 8;
    for (int32_t word = kNetSelectionSetupFirst; word <= kNetSelectionSetupLast; ++word) {
        if (word == kSeedWord) continue;
        NetMatchSelection broken = selection;
        broken.words[size_t(word)] = 0x10000;
        error.clear();
        EXPECT_FALSE(OnlineMatchSetup_FromSelection(broken, &back, &error)) << word;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(back, setup) << "a refused selection changes nothing";
}

// A ranked match goes through the text and the selection, and decides the
// battle's online state words: the ranked match's 1 and 1 (the standard
// rule and the ranked result display at its end), any other the set-up's
// own rule. A peer that wants the other kind wants another battle.
TEST(OnlineMatchSetup, TheRankedKindReachesTheBattlesOnlineState) {
    struct Case {
        const char* text;
        int32_t ranked, state, subState;
    };
    const Case cases[] = {
        {"rounds=1", 0, kOnlineStateOwnRule, 0},
        {"rounds=1,ranked=no", 0, kOnlineStateOwnRule, 0},
        {"ranked=yes,rounds=3", 1, kOnlineStateRanked, kOnlineSubStateRanked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OnlineMatchSetup setup;
        std::string error;
        ASSERT_TRUE(OnlineMatchSetup_Parse(c.text, &setup, &error)) << error;
        EXPECT_EQ(setup.ranked, c.ranked);
        OnlineMatchSetup back;
        ASSERT_TRUE(OnlineMatchSetup_Parse(OnlineMatchSetup_Text(setup), &back, &error)) << error;
        EXPECT_EQ(back, setup);
        ASSERT_TRUE(OnlineMatchSetup_FromSelection(OnlineMatchSetup_ToSelection(setup, 0), &back, &error)) << error;
        EXPECT_EQ(back, setup);
        int32_t state = -1, subState = -1;
        OnlineMatchSetup_OnlineState(setup, &state, &subState);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(subState, c.subState);
    }
    OnlineMatchSetup setup, ranked;
    std::string error;
    ASSERT_TRUE(OnlineMatchSetup_Parse("ranked=yes", &ranked, &error));
    EXPECT_TRUE(NetSelection_SetupsDiffer(OnlineMatchSetup_ToSelection(setup, 0), OnlineMatchSetup_ToSelection(ranked, 1)));
    EXPECT_FALSE(NetSelection_SetupsDiffer(OnlineMatchSetup_ToSelection(ranked, 0), OnlineMatchSetup_ToSelection(ranked, 1)));
    for (const char* bad : {"ranked=1", "ranked=", "ranked=yes,ranked=no"})
        EXPECT_FALSE(OnlineMatchSetup_Parse(bad, &setup, &error)) << bad;
}

// A UDP port nobody holds at the moment.
uint16_t FreePort() { return RawUdpSocket().Endpoint().port; }

// Side side's link of a pair on ports: ids 1 and 2, each the other's peer.
OnlineLinkConfig PairConfig(int side, const uint16_t ports[2]) {
    OnlineLinkConfig config;
    config.localId = uint64_t(side + 1);
    config.bind.port = ports[side];
    config.peer.id = uint64_t(2 - side);
    config.peer.endpoint.port = ports[1 - side];
    return config;
}

// Two links tick as two games' frames do until neither waits any more.
void Handshake(OnlineLink& a, OnlineLink& b) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((a.Handshake() == OnlineHandshake::Waiting || b.Handshake() == OnlineHandshake::Waiting) &&
           std::chrono::steady_clock::now() < limit) {
        a.Tick();
        b.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(OnlineLink, EqualSetUpsMakeBothReadyAndDifferentOnesAreRefused) {
    struct Case {
        const char* name;
        const char* texts[2];
        OnlineHandshake expected;
    };
    const Case cases[] = {
        {"equal", {"chara=0/1", "chara=0/1"}, OnlineHandshake::Ready},
        {"different", {"chara=0/1", "chara=1/0"}, OnlineHandshake::Refused},
    };
    for (const Case& c : cases) {
        const uint16_t ports[2] = {FreePort(), FreePort()};
        OnlineLink links[2];
        for (int side = 0; side < 2; ++side) {
            OnlineLinkConfig config = PairConfig(side, ports);
            config.matchText = c.texts[side];
            std::string error;
            ASSERT_TRUE(links[side].Open(config, &error)) << error;
        }
        Handshake(links[0], links[1]);
        EXPECT_EQ(links[0].Handshake(), c.expected) << c.name;
        EXPECT_EQ(links[1].Handshake(), c.expected) << c.name;
        if (c.expected == OnlineHandshake::Refused) {
            EXPECT_EQ(links[0].PeerText(), c.texts[1]);
        }
    }
}

// Through the match session side 1 needs no set-up of its own: it plays
// side 0's; one that brings a different set-up is refused on both sides.
TEST(OnlineLink, TheMatchSessionAgreesOnTheHostsBattle) {
    OnlineMatchSetup host_setup, other_setup;
    std::string error;
    ASSERT_TRUE(OnlineMatchSetup_Parse("chara=1/0,seed=5", &host_setup, &error));
    ASSERT_TRUE(OnlineMatchSetup_Parse("chara=1/0,seed=6", &other_setup, &error));
    struct Case {
        const char* name;
        bool guest_gives_setup;
        OnlineHandshake expected;
    };
    for (const Case& c : {Case{"no set-up", false, OnlineHandshake::Ready},
                          Case{"another set-up", true, OnlineHandshake::Refused}}) {
        SCOPED_TRACE(c.name);
        const uint16_t ports[2] = {FreePort(), FreePort()};
        OnlineLink links[2];
        for (int side = 0; side < 2; ++side) {
            OnlineLinkConfig config = PairConfig(side, ports);
            config.matchSession = true;
            config.side = side;
            if (side == 0) config.selection = OnlineMatchSetup_ToSelection(host_setup, 0);
            if (side == 1 && c.guest_gives_setup) config.selection = OnlineMatchSetup_ToSelection(other_setup, 1);
            ASSERT_TRUE(links[side].Open(config, &error)) << error;
        }
        Handshake(links[0], links[1]);
        EXPECT_EQ(links[0].Handshake(), c.expected);
        EXPECT_EQ(links[1].Handshake(), c.expected);
        if (c.expected != OnlineHandshake::Ready) continue;
        NetMatchSelection records[2];
        ASSERT_TRUE(links[0].SetupRecord(&records[0]));
        ASSERT_TRUE(links[1].SetupRecord(&records[1]));
        EXPECT_EQ(records[0], records[1]);
        OnlineMatchSetup played;
        ASSERT_TRUE(OnlineMatchSetup_FromSelection(records[1], &played, &error));
        EXPECT_EQ(played, host_setup);
    }
}

// A host does not start before the machine that watches it has answered:
// the watcher must be in the session before the match runs.
TEST(OnlineLink, AHostWaitsForItsWatcher) {
    const uint16_t ports[3] = {FreePort(), FreePort(), FreePort()};
    OnlineLink links[3];
    for (int i = 0; i < 3; ++i) {
        OnlineLinkConfig config;
        config.localId = uint64_t(i + 1);
        config.bind.port = ports[i];
        const int peer = i == 0 ? 1 : 0;
        config.peer.id = uint64_t(peer + 1);
        config.peer.endpoint.port = ports[peer];
        if (i == 0) config.watchers = {PeerEntry{3, PeerEndpoint{0x7F000001, ports[2]}}};
        config.matchText = "chara=0/1";
        std::string error;
        ASSERT_TRUE(links[i].Open(config, &error)) << error;
    }
    // The player hears the host at once; the host goes on waiting.
    for (int tick = 0; tick < 20 * kOnlineHelloEveryFrames && links[1].Handshake() == OnlineHandshake::Waiting; ++tick) {
        links[0].Tick();
        links[1].Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(links[1].Handshake(), OnlineHandshake::Ready);
    EXPECT_EQ(links[0].Handshake(), OnlineHandshake::Waiting) << "the host started without its watcher";
    Handshake(links[0], links[2]);
    EXPECT_EQ(links[0].Handshake(), OnlineHandshake::Ready);
    EXPECT_EQ(links[2].Handshake(), OnlineHandshake::Ready);
}

TEST(OnlineLink, ATooLongSetUpIsNotSent) {
    OnlineLink link;
    OnlineLinkConfig config;
    config.localId = 1;
    config.peer.id = 2;
    config.matchText.assign(kOnlineHelloMaxText + 1, 'x');
    std::string error;
    EXPECT_FALSE(link.Open(config, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
