/*
 * Holds the one shared table of service callbacks, initially null.
 */
#include "chara/objects/object_services.h"

BtlObjectServices g_BtlObjectServices;
