// The HUD's half of a fighter's stock-timer gauge (chara/objects/
// stock_timer_gauge.h): its drawing beside the side's life bar, and the
// making of one for "PcGauge_Set", which places it on the cockpit's layer.
#pragma once
#include <cstdint>

class CBattleCockpit;
class CBtlPCGauge_StockTimer;
class CHARA_DATA;

// A new gauge of `owner`, one layer over the cockpit's base layer (layer 1
// without a cockpit).
CBtlPCGauge_StockTimer* BtlPcGauge_CreateStockTimer(CHARA_DATA& owner);

// Queues the gauge on the cockpit's draw list: the pips from the side's
// portrait sheet, then the bar's markers, flashes, zone, backing and frame.
// Nothing when the gauge's owner has no player record.
void BtlPcGauge_DrawStockTimer(const CBtlPCGauge_StockTimer& gauge, const CBattleCockpit& cockpit);
