// The joined room on a lobby service: the store's user runs the room, other
// clients of the service are the other members.
#pragma once
#include <string>
#include <vector>

#include "net/matchmaking/joined_room.h"
#include "store_test_service.h"

// What the room's observer heard.
struct HeardRoomEvents : JoinedRoomObserver {
    void OnRoomJoined() override { ++joined; }
    void OnRoomMemberLimit(int32_t value) override { limit = value; }
    void OnRoomOwner(const NpAccountIdRecord& record) override { owner = record.account_id; }
    void OnRoomMemberAdded(const JoinedRoomEntry& entry, const char*) override {
        added.push_back(entry.account.account_id);
    }
    void OnRoomMemberRemoved(const JoinedRoomEntry& entry) override { removed.push_back(entry.account.account_id); }
    int32_t joined = 0;
    int32_t limit = 0;
    uint64_t owner = 0;
    std::vector<uint64_t> added;
    std::vector<uint64_t> removed;
};

class JoinedRoomTest : public StoreServiceTest {
protected:
    static constexpr uintptr_t kOwner = 0x100;

    void SetUp() override {
        StoreServiceTest::SetUp();
        room_.SetOwner(kOwner);
        room_.SetObserver(&heard_);
    }
    static bool Settled(int32_t state) {
        return state == kJoinedRoomIdle || state == kJoinedRoomIn || state == kJoinedRoomLeft ||
               state == kJoinedRoomFailed;
    }
    // Steps the room once a frame until it settles; the states it passed.
    // The states the room passes through, from the one it is in now: the
    // first update may already move it on.
    std::vector<int32_t> Settle() {
        std::vector<int32_t> states{room_.State()};
        EXPECT_TRUE(StorePumpUntil([&] {
            room_.Update();
            if (states.back() != room_.State()) states.push_back(room_.State());
            return Settled(room_.State()) && !room_.LeaveRequested();
        }));
        return states;
    }
    void FillCreate() {
        CreateGameSessionRequest* create = room_.CreateRequest();
        ASSERT_NE(create, nullptr);
        create->SetSettings(this);
        create->SetSessionKind(3);
        create->SetMaxMembers(4);
        create->SetRoomType("PLAYER_MATCH");
    }
    // A room this machine owns, with the member fetch done.
    void Create() {
        ASSERT_TRUE(room_.PrepareCreate());
        FillCreate();
        ASSERT_TRUE(room_.StartCreate());
        Settle();
        ASSERT_EQ(room_.State(), kJoinedRoomIn) << room_.Error();
    }
    // Waits until the room's member list holds (or no longer holds) id.
    bool AwaitMember(uint64_t id, bool present) {
        return StorePumpUntil([&] { return (room_.Members().Find(id) >= 0) == present; });
    }

    HeardRoomEvents heard_;
    CGameSessionJoinedRoomManager room_;
};
