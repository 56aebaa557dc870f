// A throwaway PostgreSQL cluster for tests and benchmarks: initdb in a
// temporary folder, reachable only through a Unix socket in that folder,
// stopped and removed with the object. PostgreSQL refuses to run as root, so
// under root the cluster runs as the "postgres" system user (or "nobody").
#pragma once
#include <memory>
#include <string>

class PgCluster {
public:
    PgCluster() = default;
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // Starts the cluster. false with the reason when it cannot; *missing
    // says whether that is because PostgreSQL's programs are not installed.
    bool Start(std::string* error, bool* missing);
    // A libpq connection string for the cluster's database.
    const std::string& Connection() const { return connection_; }

private:
    std::string folder_;
    std::string bin_;
    std::string runAs_;  // a command prefix, empty when not root
    std::string connection_;
    bool running_ = false;
};

// The storage location of a test on one back-end: sqliteFile, or a fresh
// cluster kept in *cluster. Empty with the reason when the cluster does not
// start; *missing says whether PostgreSQL is not installed.
inline std::string PgCluster_TestStorage(bool postgres, const std::string& sqliteFile,
                                         std::unique_ptr<PgCluster>* cluster, std::string* error, bool* missing) {
    *missing = false;
    if (!postgres) return sqliteFile;
    *cluster = std::make_unique<PgCluster>();
    return (*cluster)->Start(error, missing) ? (*cluster)->Connection() : std::string();
}
