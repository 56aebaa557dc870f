// One running game per user folder: an exclusive lock on a file named after
// the product title, held until the process ends.
#pragma once
#include <string>

// True when this process now holds the lock (or already held it).
bool Os_ClaimSingleInstance(const std::string& title);
