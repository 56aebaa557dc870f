// The character data set kept for developers' tools, apart from the
// battle's player slots: the debug menu's frame-data export reads a
// fighter's patterns from it. It holds one fighter at a time.
#pragma once
class CCharaDataSet;

// Empty, no fighter loaded; run with the global resources.
void DebugCharaSet_Init();
// The fighter's patterns ("./data/<name>/<name>.kdx6", without pictures)
// in the set; the one loaded before goes. Null when they cannot be read.
// The patterns may be shared with a battle's slot through the data cache:
// read them and release the set before the game goes on.
CCharaDataSet* DebugCharaSet_Load(const char* shortName);
// Lets the fighter's data and palettes go; run when the game ends.
void DebugCharaSet_Release();
