/*
 * Holds one shared copy of the move-table services for all readers.
 */
#include "chara/move_table_services.h"

namespace {
MoveTableServices g_services;
}

void MoveTable_SetServices(const MoveTableServices& services) { g_services = services; }

const MoveTableServices& MoveTable_Services() { return g_services; }
