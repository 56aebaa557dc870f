/*
 * Keeps the single service table that the move-table natives consult.
 */
#include "chara/natives/move_table_services.h"

namespace {
MoveTableServices g_moveTableServices;
}

// Replaces the whole table, so an entry left null in the new one drops its earlier function.
void MoveTable_SetServices(const MoveTableServices& services) { g_moveTableServices = services; }

const MoveTableServices& MoveTable_Services() { return g_moveTableServices; }
