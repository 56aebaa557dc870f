// A room of three in memory (a host and two guests over lobby_machines.h)
// whose guests know each other too, every machine with its name, a match
// entry of its own character, a pad the test holds and a character select
// of its own; run until every machine is in the room (or in the battle the
// first two started before the last came) with the order of play 0 1 2.
// Given the machines' online records, each fills its own profile from its
// own record first, as the game does.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "files/byte_reader.h"
#include "lobby_machines.h"
#include "online/rooms/chara_select_sync.h"

namespace lobby_machines {

const char* const kNames[] = {"Hana", "Ivo", "Jun"};

inline std::vector<int16_t> Order(const NetLobbyState& lobby) {
    const NetRoomBattleRecord order = lobby.PlayOrder();
    return std::vector<int16_t>(order.queue, order.queue + order.queueLength);
}

struct SeatedRoom {
    // beforeLastGuest runs once the first guest is in the room, before the
    // second enters.
    explicit SeatedRoom(const std::function<void(LobbyRoom&)>& beforeLastGuest = nullptr,
                        const NetOnlineData* records = nullptr) {
        room.Guest(0).AddMember(kGuests[1]);
        room.Guest(1).AddMember(kGuests[0]);
        for (size_t i = 0; i < room.machines.size(); ++i) {
            characters[i] = int32_t(10 + i);
            room.machines[i]->services.fill_own_profile = [this, i, records](NetRoomMemberInfo* info) {
                if (records) NetRoomProfile_FillOwn(records[i], info);
                std::snprintf(info->name, sizeof info->name, "%s", kNames[i]);
                info->valueA = valuesA[i];
            };
            room.machines[i]->services.pad = [this, i] { return pads[i]; };
            room.machines[i]->services.cue = [this, i](int32_t cue) { cues[i].push_back(cue); };
            room.machines[i]->services.apply_to_select = [this, i](const NetCharaSync& sync) {
                NetCharaSync_ApplyToSelect(sync, &selects[i]);
            };
            room.machines[i]->services.add_watcher = [this, i](uint64_t account) {
                watchersAdded[i].push_back(account);
                return takesWatchers;
            };
            room.machines[i]->services.menu_leaving = [this, i] { return menusLeft[i]; };
            room.machines[i]->services.match_entry = [this, i] {
                NetMatchEntry entry;
                entry.set = 1;
                entry.character = characters[i];
                return entry;
            };
        }
        room.Host().Lobby().Start(kLobbyStartHost, 1);
        room.Enter(0, kLobbyStartGuest, 1);
        if (beforeLastGuest) {
            EXPECT_GT(room.RunUntil([this] { return Guest(0).Phase() == kLobbyInRoom; }, 600), 0);
            beforeLastGuest(room);
        }
        room.Enter(1, kLobbyStartGuest, 1);
        // Members beforeLastGuest sent into a battle stay there.
        const int32_t frames = room.RunUntil(
            [this] {
                for (auto& machine : room.machines)
                    if (machine->Lobby().Phase() != kLobbyInRoom && machine->Lobby().Phase() != kLobbyBattleFirst)
                        return false;
                return Order(Guest(1)) == std::vector<int16_t>{0, 1, 2};
            },
            600);
        EXPECT_GT(frames, 0);
        room.RunUntil([] { return false; }, 30);
    }
    NetLobbyState& Host() { return room.Host().Lobby(); }
    NetLobbyState& Guest(int n) { return room.Guest(n).Lobby(); }
    // The kinds of the room messages a machine sent to another.
    void Watch(uint64_t from, uint64_t to, std::vector<uint16_t>* kinds) {
        room.filter = [from, to, kinds](uint64_t f, uint64_t t, const NetRecvDatagram& d) {
            if (f == from && t == to && d.data[0] == kNetChannelMessage && d.length >= 17) {
                ByteReader reader = d.Reader();
                reader.Skip(15);
                kinds->push_back(reader.BeU16());
            }
            return true;
        };
    }
    LobbyRoom room;
    // What each machine's own profile and match entry are filled with, and
    // its pad this frame.
    int32_t characters[3] = {};
    uint32_t valuesA[3] = {};
    NetRoomPad pads[3];
    // The sound cues each machine's room wait played.
    std::vector<int32_t> cues[3];
    // Each machine's character select as the battle's phase 20 fills it.
    CharaSelOnlineSetup selects[3];
    // The accounts each machine's battle was asked to take in as watchers,
    // and whether it takes them.
    std::vector<uint64_t> watchersAdded[3];
    bool takesWatchers = true;
    // Each machine's online menus are being left.
    bool menusLeft[3] = {};
};

}  // namespace lobby_machines
