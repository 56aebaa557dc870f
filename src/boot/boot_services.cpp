/*
 * Holds the one service table; each call replaces it whole.
 */
#include "boot/boot_services.h"

BootServices g_BootServices;

void Boot_SetServices(const BootServices& services) { g_BootServices = services; }
