// Binding helpers: object and table handles, native functions, native
// classes with methods and properties, constants and enumerations, and
// calls from C++ into script functions.
#pragma once

#include "sqbind/class_binding.h"
#include "sqbind/function_binding.h"
#include "sqbind/marshal.h"
#include "sqbind/object.h"
#include "sqbind/script_function.h"
