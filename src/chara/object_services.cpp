/*
 * Defines the shared set of hooks that battle-object code calls.
 */
#include "chara/object_services.h"

BtlObjectServices g_BtlObjectServices;
