// What the talk engine binds into the scene VM's root table at wake-up: the
// table "TalkSqCallback" whose native "UseFileInSquirrel" takes a table
// {type, file_name} and, for type 0 (the default), reports file_name to the
// file-use recorder while it records, so files a talk's companion script
// opens by itself are recorded too.
#pragma once

class CSquirrel;

void TalkNatives_Bind(CSquirrel& vm);
