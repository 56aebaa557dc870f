/*
 * Prepare refuses a request without a caller by returning no job; otherwise the job is empty, so
 * the accessors find no entries.
 */
#include "services/session_invitations.h"

const PlayerSessionInvitation* GetPlayerSessionInvitationsRequest::Invitation(size_t i) const {
    return i < invitations_.size() ? &invitations_[i] : nullptr;
}

const char* GetPlayerSessionInvitationsRequest::SessionId(size_t i) const {
    return i < invitations_.size() ? invitations_[i].sessionId.c_str() : nullptr;
}

WebApiJob GetPlayerSessionInvitationsRequest::Prepare() {
    if (!caller_) return nullptr;
    return [](WebApiRun&) {};
}
