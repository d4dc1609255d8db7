/*
 * Supplies a rasteriser that never produces a glyph, so Font can make the same calls with or
 * without platform support.
 */
#include "Runtime/Filters/Misc/DynamicFont.h"

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Utilities/LogAssert.h"

void DynamicFont::Initialize(Font&) {}

void DynamicFont::Destroy(Font&) {}

void DynamicFont::ResetFace(Font&) { ErrorString("Dynamic Font Rendering is not supported on this platform!"); }

bool DynamicFont::HasGlyph(Font&, unsigned int, int, int) { return false; }

bool DynamicFont::RenderGlyph(Font&, unsigned int, int, int, Bitmap& bitmap) {
    // Callers get an empty bitmap, not stale pixels, along with the false result.
    bitmap = Bitmap();
    return false;
}
