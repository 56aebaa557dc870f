// Connects the text textures to the shell: the glyph list that every
// text-texture glyph is drawn through is built with the global resources and
// freed with them.
#pragma once

void TextTexture_RegisterShellHooks();
