// The owner record a battle object's sound carries into the play history,
// so that a frame stepped again plays it once: the source kind, the
// object's player and character numbers and its current action and frame.
#pragma once
#include "sound/se_play_record.h"

class CHARA_DATA;

// Zeros after the source kind without an object.
SePlayRecord BtlSeOwner_FromChara(const CHARA_DATA* object);
