/*
 * Keeps a copy of the installed gauge entries for its readers; before the first set, each entry is
 * null.
 */
#include "chara/state/side_gauge_services.h"

namespace {

BtlSideGaugeServices g_sideGaugeServices;

}  // namespace

void BtlSideGauge_SetServices(const BtlSideGaugeServices& services) { g_sideGaugeServices = services; }

const BtlSideGaugeServices& BtlSideGauge_Services() { return g_sideGaugeServices; }
