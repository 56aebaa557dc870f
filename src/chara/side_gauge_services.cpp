/*
 * Stores the side gauge services in one record shared by setter and getter.
 */
#include "chara/side_gauge_services.h"

namespace {

BtlSideGaugeServices g_services;

}  // namespace

void BtlSideGauge_SetServices(const BtlSideGaugeServices& services) { g_services = services; }

const BtlSideGaugeServices& BtlSideGauge_Services() { return g_services; }
