// The pictures of the tagged text: the pad mark texture (the first button
// sheet, "grpdat/System/system_button00_steam_type1") and the keyboard glyph
// texture "grpdat/System/key_glyph00", loaded together and handed to the
// drawer (SysText_SetMarkTexture, SysText_SetKeyGlyphTexture).
#pragma once

// Loads whichever of the two exist (a missing one stays null, and its tags
// then take no room when drawn); the number loaded. Loaded sheets are kept.
int SysTextSheets_Load();
// Releases both and clears the drawer's textures.
void SysTextSheets_Release();
