#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

#include <cstdint>

class Material;
class Shader;
class Texture;
namespace Lumeloom {
class PropertySheet;
}

// The shared screen-space texture drawing: a quad, or a nine-slice grid when any border is
// set, through the device's dynamic buffer with the built-in GUI texture material unless a
// material is given. Drawn once per stereo eye, shifted by the GUI eye offset.
void DrawGUITexture(const Rectf& screen, Texture* texture, const Rectf& source, int left, int right, int top,
                    int bottom, ColorRGBAByte color, Material* material);
void DrawGUITextureNoBorders(const Rectf& screen, Texture* texture, ColorRGBAByte color, Material* material);

// The material of "Internal-GUITexture.shader", made on first use; null when no shader.
Material* GetGUITextureMaterial();
void CleanupGUITextureMaterial();
int32_t GetMainTexPropertyID();

// `_MainTex` scale of a texture: its image inside a padded allocation, times its UV scale.
Vector2f GUITextureScale(const Texture& texture);
// Clamped to 0..1, times 255, plus 0.5, truncated.
ColorRGBAByte GUIColorToBytes(const ColorRGBAFloat& color);

// A 4 x 4 vertex grid of columns x / u and rows y / v, 18 triangles, drawn with each pass
// of the material (with `sheet` instead of the material's own sheet when given).
void DrawGUIGrid(const float x[4], const float u[4], const float y[4], const float v[4], ColorRGBAByte color,
                 Material& material, const Lumeloom::PropertySheet* sheet);
