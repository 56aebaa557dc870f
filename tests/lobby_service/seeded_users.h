// Players written straight into a lobby service's storage before it runs,
// each as "Fighter n", so a test can seed boards with their entries.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lobby_service/lobby_storage.h"

// Users n of the ids (the service's numbering), asserted to be stored.
template <typename Ids>
void SeededUsers_SignIn(const std::string& storage, const Ids& ids) {
    std::string error;
    std::unique_ptr<LobbyStorage> lobby = LobbyStorage_Open(storage, &error);
    ASSERT_TRUE(lobby) << error;
    for (const auto& [n, id] : ids) {
        LobbyUserRecord user;
        user.id = id;
        user.name = "Fighter " + std::to_string(n);
        ASSERT_EQ(lobby->SignIn(user, "seeded"), LobbyStatus::Ok);
    }
}
