/*
 * Fetches display names for a list of accounts in a job that shares one locked link to the
 * listener with its request, so that the job can outlive the request and Release can stop the
 * delivery by emptying the link.
 */
#include "services/profile_requests.h"

#include <algorithm>

#include "net/lobby/lobby_client.h"
#include "services/peer_requests.h"
#include "services/store_sdk.h"

WebApiJob GetPublicProfilesRequest::Prepare() {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || accounts_.empty()) return nullptr;
    link_ = std::make_shared<ListenerLink>();
    link_->listener = listener_;
    return [client, accounts = accounts_, link = link_](WebApiRun& run) {
        // Names this process already knows need no question.
        std::vector<uint64_t> awaited;
        for (uint64_t account : accounts)
            if (client->RequestUserInformation(account)) awaited.push_back(account);
        const auto unanswered = [&] {
            return std::any_of(awaited.begin(), awaited.end(),
                               [&](uint64_t account) { return client->GetFriendPersonaName(account).empty(); });
        };
        run.WaitFor([&] { return !unanswered(); }, kProfileNameLimitMs);
        // A cancelled job ends without setting a state or calling the listener.
        if (run.Cancelled()) return;
        if (unanswered() && !client->Connected()) {
            run.SetState(kWebApiStoreRefused);
            return;
        }
        // Each account gets an entry, in the order asked; one still unanswered while connected
        // gets an empty name.
        std::vector<PublicProfile> profiles;
        for (uint64_t account : accounts) {
            const std::string name =
                PersonaName_ToGameText(client->GetFriendPersonaName(account), kProfileDisplayNameUnits, false);
            profiles.push_back(PublicProfile{account, name.substr(0, kProfileNameChars)});
        }
        {
            // Held across the call, so Release waits for a delivery in progress and none starts
            // after it returns.
            std::lock_guard<std::mutex> guard(link->lock);
            if (link->listener) link->listener->OnProfiles(profiles);
        }
        // Set last, so the delivery is over by the time success shows.
        run.SetState(kWebApiSuccess);
    };
}

void GetPublicProfilesRequest::Release() {
    const std::shared_ptr<ListenerLink> link = std::move(link_);
    if (!link) return;
    std::lock_guard<std::mutex> guard(link->lock);
    link->listener = nullptr;
}
