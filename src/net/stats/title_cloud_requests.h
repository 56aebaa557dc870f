// The online layer's title-cloud requests: the user's numbered 64-bit
// variables and data blocks, over the title cloud (the player's own cloud
// files) and, for data other players must read, the score service (a block
// is also recorded as the data attached to the user's entry on data-slot
// board 10000 + block number).
//
// Every title-cloud step frees and takes slot 0 of the title cloud, so the
// steps of all these requests run one at a time under one lock; score steps
// poll their slot every 10 ms.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "services/rtc_tick.h"
#include "services/webapi_request.h"

constexpr int32_t kTitleCloudDataBoardBase = 10000;
constexpr int32_t kWebApiCloudOffForAccount = -9982;
constexpr int32_t kWebApiCloudOffForApp = -9981;
constexpr int32_t kWebApiEntryTooSmall = -9991;
constexpr size_t kTitleCloudInfoBytes = 512;

// The lock every title-cloud step holds.
std::mutex& TitleCloud_StepLock();

// The target of a request: none (the local user) or a user's store id.
struct TitleCloudTarget {
    bool local = true;
    uint64_t user = 0;
};

class TitleCloudDeleteDataRequest final : public WebApiRequest {
public:
    TitleCloudTarget target;
    std::vector<int32_t> ids;  // only the first id that is not -1 is deleted

protected:
    WebApiJob Prepare() override;
};

class TitleCloudDeleteVariablesRequest final : public WebApiRequest {
public:
    TitleCloudTarget target;
    std::vector<int32_t> ids;

protected:
    WebApiJob Prepare() override;
};

struct TitleCloudVariable {
    int32_t id = -1;
    bool hasValue = false;
    int64_t value = 0;
};

class TitleCloudSetVariablesRequest final : public WebApiRequest {
public:
    TitleCloudTarget target;
    std::vector<TitleCloudVariable> entries;  // id -1: unused

protected:
    WebApiJob Prepare() override;
};

class TitleCloudGetVariablesRequest final : public WebApiRequest {
public:
    static constexpr size_t kEntries = 3;
    TitleCloudGetVariablesRequest();
    TitleCloudTarget target;
    // The ids to read (-1 unused); the answer once the request has ended.
    std::vector<TitleCloudVariable>& Entries() { return *entries_; }

protected:
    WebApiJob Prepare() override;

private:
    std::shared_ptr<std::vector<TitleCloudVariable>> entries_;
};

struct TitleCloudDataEntry {
    int32_t id = -1;
    bool hasData = false;
    std::vector<uint8_t> buffer;  // its size is what the entry can hold
    int32_t received = 0;
    CRtcTick updated;
};

class TitleCloudDownloadRequest final : public WebApiRequest {
public:
    TitleCloudDownloadRequest();
    TitleCloudTarget target;
    // Entry 0 gets the block number and a buffer of size bytes.
    void SetData(int32_t id, size_t size);
    const TitleCloudDataEntry& Entry() const { return response_->entry; }
    // Whether the own block 2 was found shared (own downloads only).
    bool SharedCopyFound() const { return response_->sharedFound; }

protected:
    WebApiJob Prepare() override;

private:
    struct Response {
        TitleCloudDataEntry entry;
        bool sharedFound = false;
    };
    std::shared_ptr<Response> response_;
};

class TitleCloudUploadRequest final : public WebApiRequest {
public:
    TitleCloudTarget target;
    int32_t id = -1;
    std::vector<uint8_t> data;
    std::vector<uint8_t> info;  // at most kTitleCloudInfoBytes

protected:
    WebApiJob Prepare() override;
};
