/*
 * Runs the lobby client's settings reader over a table of settings and checks which it accepts,
 * what it fills in by default and that a refusal gives an error text. The settings come from a
 * lookup function over each row's own map, so no row can affect the next through the process
 * environment. All rows share one user folder, so each accepted one must report the same secret.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "net/lobby/lobby_config.h"
#include "support/temp_folder.h"

namespace {

TEST(LobbyConfig, SettingsAndTheirRefusals) {
    TempFolder folder("talvorin-lobby-config");
    const std::string user = (folder / "user").string();
    // User, port and blocked are compared only when ok is true; refused rows just fill them with
    // zeros.
    struct Case {
        std::map<std::string, std::string> settings;
        bool ok;
        uint64_t user;
        uint16_t port;
        std::vector<uint64_t> blocked = {};
    };
    // User numbers start at 1 and must fit 32 bits: 4294967296 is one past the largest. Without a
    // service setting the port is 47800.
    const Case cases[] = {
        {{{"TALVORIN_USER_NUMBER", "7"}}, true, kLobbyUserIdBase | 7, 47800},
        {{{"TALVORIN_USER_NUMBER", "2"}, {"TALVORIN_LOBBY_SERVICE", "10.0.0.2:5000"}}, true, kLobbyUserIdBase | 2, 5000},
        {{{"TALVORIN_USER_NUMBER", "0"}}, false, 0, 0},
        {{{"TALVORIN_USER_NUMBER", "4294967296"}}, false, 0, 0},
        {{{"TALVORIN_USER_NUMBER", "12x"}}, false, 0, 0},
        {{{"TALVORIN_LOBBY_SERVICE", "lobby.example:5000"}}, false, 0, 0},  // never a name lookup
        {{{"TALVORIN_LOBBY_SERVICE", "127.0.0.1:0"}}, false, 0, 0},
        {{{"TALVORIN_USER_NUMBER", "3"}, {"TALVORIN_PERSONA_NAME", std::string(65, 'n')}}, false, 0, 0},
        {{{"TALVORIN_USER_NUMBER", "1"}, {"TALVORIN_BLOCKED_USERS", "4,12"}}, true, kLobbyUserIdBase | 1, 47800,
         {kLobbyUserIdBase | 4, kLobbyUserIdBase | 12}},
        {{{"TALVORIN_USER_NUMBER", "1"}, {"TALVORIN_BLOCKED_USERS", "4,"}}, false, 0, 0},
        {{{"TALVORIN_USER_NUMBER", "1"}, {"TALVORIN_BLOCKED_USERS", "4;5"}}, false, 0, 0},
        {{{"TALVORIN_USER_NUMBER", "1"}, {"TALVORIN_BLOCKED_USERS", "0"}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        LobbyClientConfig config;
        std::string error;
        const bool ok = LobbyClientConfig_Read(
            [&](const char* name) {
                auto it = c.settings.find(name);
                // Null stands for a setting that is absent, and the returned text belongs to the
                // row's map, which outlives the call.
                return it == c.settings.end() ? nullptr : it->second.c_str();
            },
            user, &config, &error);
        ASSERT_EQ(ok, c.ok) << error;
        if (!ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(config.user, c.user);
        EXPECT_EQ(config.service_port, c.port);
        // No accepted row sets a name, so this is the default.
        EXPECT_EQ(config.name, "Player");
        EXPECT_EQ(config.blocked, c.blocked);
        EXPECT_EQ(config.secret, LobbyClient_UserSecret(user)) << "the user folder's secret";
    }
}

}  // namespace
