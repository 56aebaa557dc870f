// The natives through which move scripts read the input of the current
// object: the stick and buttons held now or some frames ago, the start
// button, commands of the fighter's command list or written out as a
// command string, and which of several stick directions came last; and the
// natives that set the command delay, clear the input history and keep the
// fail times of commands. They belong to the move-table family "BMvTbl".
//
// An object frozen by another object's stop time reads no input: the
// natives of the stick, the buttons and the start button answer 0.
#pragma once

namespace sqbind {
class Table;
}

void InputNatives_Bind(sqbind::Table& table);
