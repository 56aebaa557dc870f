// The store's tests on each storage back-end of the lobby service: SQLite
// with one service process, and PostgreSQL in a throwaway cluster with two
// service processes sharing it, the store and the other players spread over
// both (store_test_service.h says who talks to which).
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "pg_cluster.h"
#include "store_test_service.h"

enum class StoreBackend { Sqlite, Postgres };

// A test with the service started on its back-end and the store started
// against it. Skipped where PostgreSQL is not installed.
class StoreBackendTest : public ::testing::TestWithParam<StoreBackend> {
protected:
    void SetUp() override {
        std::string error;
        if (GetParam() == StoreBackend::Sqlite) {
            ASSERT_TRUE(service_.Start(&error)) << error;
        } else {
            bool missing = false;
            cluster_ = std::make_unique<PgCluster>();
            if (!cluster_->Start(&error, &missing)) {
                if (missing) GTEST_SKIP() << "skipped: " << error;
                FAIL() << error;
            }
            ASSERT_TRUE(service_.StartOn(cluster_->Connection(), 2, &error)) << error;
        }
        ASSERT_TRUE(service_.StartStore());
    }
    // Whether SetUp got the test ready (not skipped, nothing failed).
    bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }

    std::unique_ptr<PgCluster> cluster_;  // outlives the service's processes
    StoreTestService service_;
};

inline std::string StoreBackend_Name(const ::testing::TestParamInfo<StoreBackend>& info) {
    return info.param == StoreBackend::Sqlite ? "Sqlite" : "Postgres";
}

