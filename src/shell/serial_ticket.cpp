/*
 * Numbers tickets from one shared counter kept between 1 and the int32 maximum.
 */
#include "shell/serial_ticket.h"

#include <limits>

namespace qox {

namespace {
int32_t g_nextSerial = 1;
}

void SerialTicket_Issue(SerialTicket& ticket) {
    ticket.valid = 1;
    ticket.serial = g_nextSerial;
    // Tested before adding, because signed overflow is undefined.
    g_nextSerial = g_nextSerial == std::numeric_limits<int32_t>::max() ? 1 : g_nextSerial + 1;
}

int32_t SerialTicket_Peek() { return g_nextSerial; }
void SerialTicket_SetNext(int32_t value) { g_nextSerial = value > 0 ? value : 1; }

}  // namespace qox
