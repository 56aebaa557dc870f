// The lobby services of a whole-game run between game processes: one
// service process on SQLite in the run's folder, or two service processes
// sharing a fresh PostgreSQL cluster, so that the two players meet across
// them. Built for the test files whose targets find the cluster's helper
// (tests/lobby_service).
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lobby_service/lobby_server.h"
#include "pg_cluster.h"

// The services, started; empty with the reason in *error when they do not
// start, *missing telling whether PostgreSQL is not installed.
inline std::vector<std::unique_ptr<LobbyServer>> RunLobbyServices_Start(bool postgres, const std::filesystem::path& run,
                                                                        std::unique_ptr<PgCluster>* cluster,
                                                                        std::string* error, bool* missing) {
    std::vector<std::unique_ptr<LobbyServer>> services;
    const std::string storage = PgCluster_TestStorage(postgres, (run / "lobby.db").string(), cluster, error, missing);
    if (storage.empty()) return services;
    for (int i = 0; i < (postgres ? 2 : 1); ++i) {
        services.push_back(std::make_unique<LobbyServer>());
        if (!services.back()->Start(LobbyServerConfig{"127.0.0.1", 0, storage}, error)) return {};
    }
    return services;
}
