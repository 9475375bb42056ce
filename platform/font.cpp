/*
 * Returns a reference into the included table, indexed by byte value.
 */
#include "platform/font.h"

namespace {

#include "default_font.inc"

}  // namespace

namespace platform {

const Glyph& FontGlyph(unsigned char ch) { return DefaultFontGlyphs[ch]; }

}  // namespace platform
