// The script class "CBtlInfo": static functions without an object that
// answer battle-wide questions about the chosen characters and the music.
// The answers come from the records of the battle flow and character select
// through the script query services.
#pragma once

namespace sqbind {
class Table;
}

// Defines the class on the table's VM and stores it in `table` as "CBtlInfo".
void BtlInfoClass_Bind(sqbind::Table& table);
