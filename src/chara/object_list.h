// The list of objects a battle object created (myObjects with its count of
// non-empty entries).
#pragma once

class CHARA_DATA;

// Every listed object loses its parent link; the list is emptied, its
// storage given back and its count set to 0.
void ObjectList_ForgetAll(CHARA_DATA& creator);
