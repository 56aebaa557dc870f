// Compiles script source into a closure of its main function.
#pragma once

#include "squirrel/sq_object.h"

// On failure sets the VM's last error and, when raiseerror is set, calls the
// compiler error handler with the line and column.
bool sq_compilesource(SQVM* vm, SQLEXREADFUNC rg, SQUserPointer up, const SQChar* sourcename, SQObjectPtr& out,
                      bool raiseerror);
