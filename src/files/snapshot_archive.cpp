/*
 * Holds the per-thread count that makes Snap_Load skip its staging copies.
 */
#include "files/snapshot_archive.h"

thread_local int32_t t_SnapWholeLoads = 0;
