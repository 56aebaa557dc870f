// Lobby data through the store's client, and decoding the hex text that
// other users write into it.
#include "services/lobby_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_backends.h"

namespace {

class LobbyData : public StoreBackendTest {
protected:
    // The listener is registered before the lobby is requested, so the created event cannot be
    // missed. When the back-end is not ready, this returns early and lobby_ stays 0.
    void SetUp() override {
        StoreBackendTest::SetUp();
        if (!Ready()) return;
        StoreEvents_Listen(kStoreEventLobbyCreated,
                           [this](const void* payload) { lobby_ = *static_cast<const uint64_t*>(payload); });
        ASSERT_TRUE(StoreSdk_CreateLobby(2, 3));
        ASSERT_TRUE(StorePumpUntil([&] { return lobby_ != 0; }));
    }
    // The listener captures this, so it has to be removed before the fixture is destroyed.
    void TearDown() override { StoreEvents_Clear(); }

    uint64_t lobby_ = 0;
};

TEST_P(LobbyData, NumbersAndTheOwnerAsText) {
    ASSERT_TRUE(LobbyId_SetDataInt(lobby_, "level", -5));
    EXPECT_EQ(LobbyId_GetData(lobby_, "level"), "-5");
    EXPECT_EQ(LobbyId_GetDataInt(lobby_, "level"), -5);
    ASSERT_TRUE(LobbyId_SetData(lobby_, "word", "abc"));
    // Text that is not a number reads as 0, whereas an id that is not a lobby gives -1, as the
    // next test shows.
    EXPECT_EQ(LobbyId_GetDataInt(lobby_, "word"), 0);
    ASSERT_TRUE(LobbyId_SetOwnerId(lobby_, kLobbyUserIdBase | 1));
    EXPECT_EQ(LobbyId_GetOwnerId(lobby_), kLobbyUserIdBase | 1);
    EXPECT_EQ(LobbyId_GetMemberCount(lobby_), 1);
    EXPECT_EQ(LobbyId_GetMemberLimit(lobby_), 3);
    EXPECT_EQ(LobbyId_GetMemberByIndex(lobby_, 0), kLobbyUserIdBase | 1);
    // The lobby has one member, so index 3 is past the end and gives the empty id.
    EXPECT_EQ(LobbyId_GetMemberByIndex(lobby_, 3), kLobbyEmptyId);
}

TEST_P(LobbyData, IdsThatAreNotLobbiesChangeNothing) {
    // The three ids are zero, the empty id and a user's id, which is nonzero but of another kind.
    for (const uint64_t id : {uint64_t(0), kLobbyEmptyId, kLobbyUserIdBase | 1}) {
        EXPECT_FALSE(LobbyId_SetDataInt(id, "level", 3)) << id;
        EXPECT_EQ(LobbyId_GetData(id, "level"), "") << id;
        EXPECT_EQ(LobbyId_GetDataInt(id, "level"), -1) << id;
        EXPECT_EQ(LobbyId_GetMemberCount(id), 0) << id;
        EXPECT_EQ(LobbyId_GetMemberByIndex(id, 0), kLobbyEmptyId) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyData, ::testing::Values(StoreBackend::Sqlite, StoreBackend::Postgres),
                         StoreBackend_Name);

TEST(HexDecode, StopsAtTheBufferAndAtBadDigits) {
    struct Case {
        std::string text;
        size_t capacity;
        std::vector<uint8_t> bytes;
    };
    // An odd last digit is dropped, so "01AB0" gives two bytes. A bad pair ends the decoding for
    // good: the valid 02 after "zz" is not read.
    const Case cases[] = {
        {"01ab00", 8, {0x01, 0xAB, 0x00}},
        {"01AB0", 8, {0x01, 0xAB}},
        {"01zz02", 8, {0x01}},
        {"0102030405", 2, {0x01, 0x02}},
    };
    for (const Case& c : cases) {
        // Four filler bytes follow the capacity; the loop below fails if decoding touches one of
        // them.
        std::vector<uint8_t> out(c.capacity + 4, 0xEE);
        const size_t written = Hex_Decode(out.data(), c.capacity, c.text);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + written), c.bytes) << c.text;
        for (size_t i = c.capacity; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << c.text;
    }
    // A lobby value far longer than the 1024-byte location buffer.
    std::vector<uint8_t> location(1024);
    // The 8000 digits stand for 4000 bytes, and decoding stops when the 1024 bytes of the buffer
    // are full.
    EXPECT_EQ(Hex_Decode(location.data(), location.size(), std::string(8000, 'f')), 1024u);
}

}  // namespace
