#pragma once

struct Rectf;
class Texture2D;

// Packs distinct textures into the atlas: slot sizes, order, growth and shrinking retries,
// the atlas format (DXT1 or DXT5 when every input allows, else ARGB 32 bit) and the pixels.
// initFlags go to the atlas's InitTexture with the mip-map flag added.
bool PackTexturesIntoAtlas(Texture2D& atlas, int maximumSize, int uniqueCount, Texture2D* const* uniqueTextures,
                           Rectf* uniqueRectangles, int padding, int initFlags);
