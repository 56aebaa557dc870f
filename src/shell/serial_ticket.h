// Serial tickets: process-wide numbers that tell objects apart (battle
// objects among them). The counter starts at 1 and never goes negative: after
// the largest int32 it starts over at 1.
#pragma once
#include <cstdint>

namespace qox {

struct SerialTicket {
    int32_t valid = 0;
    int32_t serial = 0;
};

// Stores the counter in the ticket (valid 1) and advances it.
void SerialTicket_Issue(SerialTicket& ticket);
// The value the next ticket takes; setting it is for start-up and tests.
int32_t SerialTicket_Peek();
void SerialTicket_SetNext(int32_t value);

}  // namespace qox
