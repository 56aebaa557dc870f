// The sample pictures of the tagged text: the pad mark texture
// "grpdat/System/pad_mark00" and the keyboard glyph texture
// "grpdat/System/key_glyph00", loaded together and handed to the drawer
// (SysText_SetMarkTexture, SysText_SetKeyGlyphTexture).
#pragma once

// Loads whichever of the two exist (a missing one stays null, and its tags
// then take no room when drawn); the number loaded. Loaded sheets are kept.
int SysTextSheets_Load();
// Releases both and clears the drawer's textures.
void SysTextSheets_Release();
