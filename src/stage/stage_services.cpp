/*
 * Holds one copy of the service table, default-empty until it is set.
 */
#include "stage/stage_services.h"

namespace {
BtlStageServices g_stageServices;
}

void BtlStage_SetServices(const BtlStageServices& services) { g_stageServices = services; }
const BtlStageServices& BtlStage_Services() { return g_stageServices; }
