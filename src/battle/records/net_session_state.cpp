/*
 * Defines both records; the offline reset replaces only the session record.
 */
#include "battle/records/net_session_state.h"

NetSessionState g_NetSession;
OnlineMatchSetting g_OnlineMatchSetting;

void NetSession_ResetOffline() { g_NetSession = NetSessionState{}; }
