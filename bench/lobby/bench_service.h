// A lobby service for the lobby benchmarks, on an SQLite file or in a
// throwaway PostgreSQL cluster, and its clients.
#pragma once
#include <memory>
#include <string>

#include "lobby_service/lobby_server.h"
#include "net/lobby/lobby_client.h"
#include "pg_cluster.h"
#include "support/temp_folder.h"

// Starts server with limits on a storage in folder (PostgreSQL: a cluster
// kept in *cluster); *storage is its location. false with the reason.
inline bool BenchService_Start(LobbyServer& server, const TempFolder& folder, bool postgres,
                               std::unique_ptr<PgCluster>* cluster, const LobbyLimits& limits, std::string* storage,
                               std::string* error) {
    bool missing = false;
    *storage = PgCluster_TestStorage(postgres, (folder / "lobby.db").string(), cluster, error, &missing);
    if (storage->empty()) return false;
    LobbyServerConfig config{"127.0.0.1", 0, *storage};
    config.limits = limits;
    return server.Start(config, error);
}

// A client of user n of the service on port.
inline std::unique_ptr<LobbyClient> BenchService_Client(uint16_t port, uint64_t n) {
    LobbyClientConfig config;
    config.user = kLobbyUserIdBase | n;
    config.secret = std::string(kLobbySecretBytes, char('a' + n % 26));
    config.name = "bench" + std::to_string(n);
    config.service_port = port;
    return std::make_unique<LobbyClient>(config);
}
