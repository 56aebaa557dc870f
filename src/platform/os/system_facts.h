// Facts about the machine for the system information report, read from
// /sys, /proc and uname. Each answers "" when the fact cannot be read.
#pragma once
#include <cstdint>
#include <string>

std::string Os_SystemVendor();
std::string Os_SystemModel();
// The first processor's model name.
std::string Os_ProcessorName();
// The physical memory in KiB, 0 when unknown.
int64_t Os_PhysicalMemoryKb();
// Kernel name, release, version and machine, separated by blanks.
std::string Os_KernelDescription();
