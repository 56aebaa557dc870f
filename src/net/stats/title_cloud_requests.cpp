/*
 * Turns title-cloud requests into jobs for a request worker. Each Prepare checks its input and
 * returns null when there is nothing to do; otherwise it returns a job holding its own copies or
 * shared data, so later changes to the request do not reach it. Work on the user's own files goes
 * through a single locked cloud slot, while another user's block and the sharing of an upload go
 * through the score service. The job reports its outcome through the run's state, and the get and
 * download requests share their result objects with it.
 */
#include "net/stats/title_cloud_requests.h"

#include <algorithm>

#include "files/byte_order.h"
#include "net/lobby/lobby_client.h"
#include "net/stats/np_score.h"
#include "net/stats/record_bytes.h"
#include "net/stats/score_step.h"
#include "net/stats/title_cloud.h"
#include "services/store_sdk.h"

namespace {

constexpr int32_t kOwnSharedBoard = kTitleCloudDataBoardBase + 2;

// Runs one title-cloud request in slot 0 under the step lock: setup fills
// the slot's record, one poll performs it. The poll's result; out gets its
// out value.
int32_t TitleCloudStep(const std::function<int32_t(int32_t slot)>& setup, int32_t* out = nullptr) {
    // Held from the clearing of slot 0 until it is given back, because the slots have no lock of
    // their own. The mutex is not recursive, so setup must not start another step.
    std::lock_guard guard(TitleCloud_StepLock());
    // Frees slot 0 whatever was left in it; the create call takes the lowest free slot and
    // therefore gets 0.
    NpTitleCloud_DeleteRequest(0);
    const int32_t slot = NpTitleCloud_CreateRequest();
    int32_t result = slot < 0 ? kTitleCloudBadSlot : setup(slot);
    int32_t value = 0;
    if (result >= 0) result = NpTitleCloud_Poll(slot, &value);
    // Passed on after a failure too, since get variables explains a missing cloud through this
    // value.
    if (out) *out = value;
    if (slot >= 0) NpTitleCloud_DeleteRequest(slot);
    return result;
}

// An id of -1 marks an unused place: 4, -1, 9 becomes 4, 9, in the same order.
std::vector<int32_t> UsedIds(const std::vector<int32_t>& ids) {
    std::vector<int32_t> used;
    std::copy_if(ids.begin(), ids.end(), std::back_inserter(used), [](int32_t id) { return id != -1; });
    return used;
}

uint64_t LocalUser() {
    LobbyClient* client = StoreSdk_Lobby();
    return client ? client->UserId() : 0;
}

}  // namespace

std::mutex& TitleCloud_StepLock() {
    // A function static is built on first use, and the language makes that safe when several
    // threads arrive at once.
    static std::mutex lock;
    return lock;
}

WebApiJob TitleCloudDeleteDataRequest::Prepare() {
    const std::vector<int32_t> used = UsedIds(ids);
    if (used.empty()) return nullptr;
    // One request deletes one block, the first used id: with -1, 5, 6 only block 5 goes.
    const int32_t first = used[0];
    return [first](WebApiRun& run) {
        TitleCloudStep([first](int32_t slot) { return NpTitleCloud_DeleteData(slot, first); });
        run.SetState(kWebApiSuccess);
    };
}

WebApiJob TitleCloudDeleteVariablesRequest::Prepare() {
    // The slot keeps a bare pointer to these ids until the poll; the job's share of the vector
    // keeps them alive that long.
    auto used = std::make_shared<const std::vector<int32_t>>(UsedIds(ids));
    if (used->empty()) return nullptr;
    return [used](WebApiRun& run) {
        TitleCloudStep([&](int32_t slot) {
            return NpTitleCloud_DeleteVariables(slot, used->data(), int32_t(used->size()));
        });
        run.SetState(kWebApiSuccess);
    };
}

WebApiJob TitleCloudSetVariablesRequest::Prepare() {
    // Two arrays in step: values[i] belongs to ids[i], so both must skip the same unused entries.
    auto ids = std::make_shared<std::vector<int32_t>>();
    auto values = std::make_shared<std::vector<int64_t>>();
    for (const TitleCloudVariable& entry : entries)
        if (entry.id != -1) {
            ids->push_back(entry.id);
            values->push_back(entry.value);
        }
    if (ids->empty()) return nullptr;
    return [ids, values](WebApiRun& run) {
        const int32_t result = TitleCloudStep([&](int32_t slot) {
            return NpTitleCloud_SetVariables(slot, ids->data(), values->data(), int32_t(ids->size()));
        });
        if (result < 0)
            run.SetErrorState(result, kWebApiOperationFailed);
        else
            run.SetState(kWebApiSuccess);
    };
}

TitleCloudGetVariablesRequest::TitleCloudGetVariablesRequest()
    : entries_(std::make_shared<std::vector<TitleCloudVariable>>(kEntries)) {}

WebApiJob TitleCloudGetVariablesRequest::Prepare() {
    // A fresh copy for each send, so a job still running from an earlier one writes to its own
    // entries and not to these.
    auto entries = std::make_shared<std::vector<TitleCloudVariable>>(*entries_);
    std::vector<int32_t> ids;
    for (TitleCloudVariable& entry : *entries) {
        entry.hasValue = false;
        entry.value = 0;
        if (entry.id != -1) ids.push_back(entry.id);
    }
    if (ids.empty()) return nullptr;
    // Swapped in only once there is something to ask for; from here the request sees what the job
    // writes.
    entries_ = entries;
    // Title variables are kept by each account's own store and nowhere
    // another machine reaches: asking for another account's fails instead of
    // answering with the local user's.
    if (!target.local && target.user != LocalUser())
        return [](WebApiRun& run) { run.SetState(kWebApiOperationFailed); };
    return [entries, ids](WebApiRun& run) {
        // The zero fill matters: the poll sets the exists word of variables it finds and does not
        // clear it for the others.
        std::vector<uint8_t> records(ids.size() * kTitleCloudVariableBytes);
        int32_t out = 0;
        const int32_t result = TitleCloudStep(
            [&](int32_t slot) { return NpTitleCloud_GetVariables(slot, ids.data(), records.data(), int32_t(ids.size())); },
            &out);
        if (result < 0) {
            run.SetErrorState(result, out == 1   ? kWebApiCloudOffForAccount
                                      : out == 2 ? kWebApiCloudOffForApp
                                                 : kWebApiOperationFailed);
            return;
        }
        // Record j answers ids[j], but the entries may have unused places between them, so the
        // entry is found by its id. With entries 7, -1, 9 the ids are 7, 9, and record 1 belongs
        // to entry 2.
        for (size_t j = 0; j < ids.size(); ++j) {
            const uint8_t* record = records.data() + j * kTitleCloudVariableBytes;
            if (Le_ReadU32(record + kTitleCloudVariableExistsAt) == 0) continue;
            for (TitleCloudVariable& entry : *entries)
                if (entry.id == ids[j]) {
                    entry.value = int64_t(Record_ReadU64(record + kTitleCloudVariableValueAt));
                    entry.hasValue = true;
                    break;
                }
        }
        run.SetState(kWebApiSuccess);
    };
}

TitleCloudDownloadRequest::TitleCloudDownloadRequest() : response_(std::make_shared<Response>()) {}

void TitleCloudDownloadRequest::SetData(int32_t id, size_t size) {
    // A new response instead of a cleared one, as a running job may still hold the old one. The
    // size given here is the most the download can deliver.
    response_ = std::make_shared<Response>();
    response_->entry.id = id;
    response_->entry.buffer.assign(size, 0);
}

WebApiJob TitleCloudDownloadRequest::Prepare() {
    if (response_->entry.id == -1) return nullptr;
    // Only the id and the buffer size carry over, so results of an earlier send do not show in
    // this one.
    auto response = std::make_shared<Response>();
    response->entry.id = response_->entry.id;
    response->entry.buffer.assign(response_->entry.buffer.size(), 0);
    response_ = response;
    // The user's own block is read from the cloud files; anyone else's can only be reached as the
    // shared file on their score entry.
    const bool own = target.local || target.user == LocalUser();
    const uint64_t user = target.user;
    return [response, own, user](WebApiRun& run) {
        TitleCloudDataEntry& entry = response->entry;
        const int32_t board = kTitleCloudDataBoardBase + entry.id;
        // Zeroed status means that a block not found ends with size 0. The bytes land in a
        // separate download buffer and reach the entry only after the size check.
        std::vector<uint8_t> status(kTitleCloudStatusBytes), download(entry.buffer.size());
        if (own) {
            int32_t result = TitleCloudStep([&](int32_t slot) {
                return NpTitleCloud_GetData(slot, entry.id, status.data(), download.data(), int32_t(download.size()));
            });
            if (result < 0) {
                run.SetErrorState(result, kWebApiOperationFailed);
                return;
            }
            bool shared = false;
            // This check fails without the cloud, which is kept apart from a file that merely does
            // not exist.
            if (NpScore_AttachedFileExists(kOwnSharedBoard, &shared) < 0) {
                run.SetState(kWebApiOperationFailed);
                return;
            }
            response->sharedFound = shared;
        } else {
            std::vector<uint8_t> rank(kNpPlayerRankEntryBytes), info(kNpGameInfoBytes);
            int32_t total = 0;
            int32_t result = ScoreStep_Run(run, [&](int32_t slot) {
                return NpScore_GetUserRanking(slot, board, &user, rank.data(), info.data(), &total);
            });
            if (result < 0) {
                ScoreStep_SetFailure(run, result);
                return;
            }
            // The rank entry is the tail of the player's record: 184 - 176 = 8, just behind the
            // has-data word and its padding.
            const uint8_t* entryRank = rank.data() + (kNpPlayerRankEntryBytes - kNpRankEntryBytes);
            // A user without an entry, or with one that has no file attached, is not an error: the
            // size stays 0 and the request succeeds without data.
            if (Le_ReadU32(rank.data()) != 0 && Le_ReadU32(entryRank + kNpRankHasGameDataAt) != 0) {
                const uint64_t file = Record_ReadU64(entryRank + kNpRankFileAt);
                int32_t read = 0;
                result = ScoreStep_Run(run, [&](int32_t slot) {
                    return NpScore_GetGameData(slot, board, file, &read, int32_t(download.size()), download.data());
                });
                if (result < 0) {
                    ScoreStep_SetFailure(run, result);
                    return;
                }
                // Puts the shared file's size where the cloud read puts its own, so the code below
                // handles both ways alike.
                Le_WriteU32(status.data() + kTitleCloudStatusSizeAt, uint32_t(read));
            }
        }
        const int32_t n = int32_t(Le_ReadU32(status.data() + kTitleCloudStatusSizeAt));
        entry.received = 0;
        if (n > 0) {
            entry.hasData = true;
            entry.received = n;
            // The score service reports the file's full size even when it did not fit. For a
            // 250-byte file and a 100-byte buffer, received is 250 and nothing is copied, so the
            // caller can learn the size it needs.
            if (size_t(n) > entry.buffer.size()) {
                run.SetState(kWebApiEntryTooSmall);
                return;
            }
            std::copy_n(download.begin(), n, entry.buffer.begin());
        }
        entry.updated.SetTick(int64_t(Record_ReadU64(status.data() + kTitleCloudStatusStampAt)));
        run.SetState(kWebApiSuccess);
    };
}

WebApiJob TitleCloudUploadRequest::Prepare() {
    if (data.empty() || info.empty() || info.size() > kTitleCloudInfoBytes) return nullptr;
    // Copied because the job runs after Prepare returns. The cloud slot and the score slot both
    // keep bare pointers into this vector, and the job holds it through both.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(data);
    const int32_t block = id;
    return [bytes, block](WebApiRun& run) {
        const int32_t board = kTitleCloudDataBoardBase + block;
        // The user's own cloud file is written first; if that fails, nothing is shared.
        int32_t result = TitleCloudStep(
            [&](int32_t slot) { return NpTitleCloud_SetData(slot, block, bytes->data(), int32_t(bytes->size())); });
        bool exists = false;
        // The board is asked only after a successful write, so a negative result below means the
        // write failed, and otherwise the file check did.
        if (result < 0 || NpScore_AttachedFileExists(board, &exists) < 0) {
            if (result < 0)
                run.SetErrorState(result, kWebApiUploadFailed);
            else
                run.SetState(kWebApiUploadFailed);
            return;
        }
        // The first upload of a block makes the user's entry on its board,
        // which the shared data is then attached to.
        const auto recordAt = [&](int32_t (*setup)(int32_t, int32_t, int64_t, const std::vector<uint8_t>&)) {
            // The current server time serves as the score of a new entry. The setup is a plain
            // function pointer, so its lambdas cannot capture; slot, board, tick and bytes reach
            // them as arguments.
            CRtcTick now;
            now.SetServerTimeUtc();
            return ScoreStep_Run(run, [&](int32_t slot) { return setup(slot, board, now.GetTick(), *bytes); });
        };
        if (!exists) {
            result = recordAt([](int32_t slot, int32_t b, int64_t tick, const std::vector<uint8_t>&) {
                return NpScore_RecordScore(slot, b, tick, nullptr);
            });
            if (result < 0) {
                ScoreStep_SetFailure(run, result);
                return;
            }
        }
        // Runs for first and later uploads alike; when the file already exists, this is the only
        // score request made. The tick is passed but not used here.
        result = recordAt([](int32_t slot, int32_t b, int64_t, const std::vector<uint8_t>& d) {
            return NpScore_RecordGameData(slot, b, int32_t(d.size()), d.data());
        });
        if (result < 0)
            ScoreStep_SetFailure(run, result);
        else
            run.SetState(kWebApiSuccess);
    };
}
