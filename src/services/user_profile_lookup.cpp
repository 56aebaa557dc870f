/*
 * Passes account ids to a public-profiles request and hands each profile that comes back to the
 * target in converted form.
 */
#include "services/user_profile_lookup.h"

bool CUserProfileAccountIdToOnlineId::Lookup(uintptr_t owner, CUserProfileAccountIdToOnlineIdCallbackFuncs* target,
                                             std::vector<uint64_t> ids) {
    Release();
    request_ = std::make_unique<GetPublicProfilesRequest>();
    request_->SetAccounts(std::move(ids));
    request_->SetListener(this);
    owner_ = owner;
    // Set before Start, because the worker may deliver results before Start returns.
    target_ = target;
    // A refused start leaves the request held until the next Lookup or Release.
    return request_->Start(owner);
}

bool CUserProfileAccountIdToOnlineId::Running() { return request_ && request_->IsRunning(); }

void CUserProfileAccountIdToOnlineId::OnProfiles(const std::vector<PublicProfile>& profiles) {
    if (!target_) return;
    if (profiles.empty()) {
        target_->OnProfileResult(nullptr, nullptr);
        return;
    }
    for (const PublicProfile& profile : profiles) {
        const NpAccountIdRecord account = NpAccountIdRecord_FromId(profile.account, 0);
        char onlineId[kOnlineIdBytes];
        NpMemberRecord_SetOnlineId(onlineId, profile.name.c_str());
        // Both pointers lead to locals of this pass, so a target that keeps the values must copy
        // them.
        target_->OnProfileResult(&account, onlineId);
    }
}

void CUserProfileAccountIdToOnlineId::Release() {
    // Finishing the request stops its worker's calls before the target goes.
    if (request_) request_->Finish();
    request_.reset();
    target_ = nullptr;
    owner_ = 0;
}
