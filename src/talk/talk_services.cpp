/*
 * Holds the services and message options; setting services also passes talkPrefix to the path
 * builders, so a reset withdraws that lookup too.
 */
#include "talk/talk_services.h"

namespace {
TalkServices g_talkServices;
}  // namespace

TalkMessageOptions g_TalkMessageOptions;

void Talk_SetServices(const TalkServices& services) {
    g_talkServices = services;
    TalkScript_SetPrefixLookup(services.talkPrefix);
}

const TalkServices& Talk_Services() { return g_talkServices; }

void TalkServices_Reset() {
    Talk_SetServices(TalkServices{});
    g_TalkMessageOptions = TalkMessageOptions{};
}
