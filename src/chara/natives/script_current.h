// The object the battle natives act for: the object of the top entry of the
// script status stack, none when the stack is empty or names no pool object.
#pragma once

#include "chara/objects/object_pools.h"
#include "script/status_stack.h"

inline CHARA_DATA* BtlScript_CurrentObject() { return BtlObj_FromHandle(g_BtlStatusStack.Top().object); }
