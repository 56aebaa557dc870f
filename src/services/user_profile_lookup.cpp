#include "services/user_profile_lookup.h"

#include <string>

#include "net/lobby/lobby_client.h"
#include "services/store_sdk.h"

WebApiJob UserProfileGetPublicProfilesRequest::Prepare() {
    if (ids_.empty()) return nullptr;
    return [ids = ids_, listener = listener_](WebApiRun& run) {
        LobbyClient* client = StoreSdk_Lobby();
        std::vector<NpUserProfile> profiles(ids.size());
        if (client) {
            for (const uint64_t id : ids) client->RequestUserInformation(id);
            run.WaitFor(
                [&] {
                    for (const uint64_t id : ids)
                        if (client->GetFriendPersonaName(id).empty()) return false;
                    return true;
                },
                kProfileNameWaitMs);
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            profiles[i].id = ids[i];
            if (!client) continue;
            const std::string name = client->GetFriendPersonaName(ids[i]).substr(0, kOnlineIdMaxChars);
            name.copy(profiles[i].name, kOnlineIdMaxChars);
        }
        if (run.Cancelled()) return;
        if (listener) listener(profiles);
        run.SetState(kWebApiSuccess);
    };
}

CUserProfileAccountIdToOnlineId::CUserProfileAccountIdToOnlineId() : sink_(std::make_shared<Sink>()) {}

CUserProfileAccountIdToOnlineId::~CUserProfileAccountIdToOnlineId() { Release(); }

bool CUserProfileAccountIdToOnlineId::Lookup(uintptr_t owner, CUserProfileAccountIdToOnlineIdCallbackFuncs* target,
                                             std::vector<uint64_t> ids) {
    Release();
    sink_ = std::make_shared<Sink>();
    sink_->adapter = this;
    request_ = std::make_unique<UserProfileGetPublicProfilesRequest>();
    request_->SetIds(std::move(ids));
    request_->SetListener([sink = sink_](const std::vector<NpUserProfile>& profiles) {
        std::lock_guard<std::mutex> hold(sink->lock);
        if (sink->adapter) sink->adapter->OnProfiles(profiles);
    });
    owner_ = owner;
    target_ = target;
    return request_->Start(owner);
}

bool CUserProfileAccountIdToOnlineId::Running() { return request_ && request_->IsRunning(); }

void CUserProfileAccountIdToOnlineId::OnProfiles(const std::vector<NpUserProfile>& profiles) {
    if (profiles.empty()) {
        if (target_) target_->OnProfileResult(nullptr, nullptr);
        return;
    }
    for (const NpUserProfile& profile : profiles) {
        const NpAccountIdRecord account = NpAccountIdRecord_FromId(profile.id, 0);
        char onlineId[kOnlineIdBytes];
        NpMemberRecord_SetOnlineId(onlineId, profile.name);
        if (target_) target_->OnProfileResult(&account, onlineId);
    }
}

void CUserProfileAccountIdToOnlineId::Release() {
    {
        std::lock_guard<std::mutex> hold(sink_->lock);
        sink_->adapter = nullptr;
    }
    if (request_) request_->Finish();
    request_.reset();
    target_ = nullptr;
    owner_ = 0;
}
