/*
 * Looks in sysfs for a wireless folder of the first usable interface that getifaddrs lists.
 */
#include "net/operation/connection_type.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <filesystem>
#include <string>

int32_t NetAdapter_DetectWireless() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return -1;
    int32_t wireless = 0;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        std::error_code error;
        const std::string folder = std::string("/sys/class/net/") + entry->ifa_name + "/wireless";
        // With an error_code the lookup does not throw; one that fails counts as wired.
        wireless = std::filesystem::exists(folder, error) ? 1 : 0;
        break;
    }
    freeifaddrs(list);
    return wireless;
}
