#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/OpenGL/VertexColorBlendMode.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Vorlane {
class Sprite;
class SpriteBatch;
class Texture;
}  // namespace Vorlane

namespace Cascadoria {

// Drawing helpers of the level objects and the play screen, beside the world's drawing.

// The sprite's current frame as one quad, its colour replaced by the mask's wherever the mask
// is opaque; maskRect is in the mask's 0..1 space, scaled to its texture rectangle. Drawn at
// once, outside any batch. A sprite without a current frame draws nothing.
void drawMasked(Vorlane::Sprite* sprite, const Vorlane::SharedPtr<Vorlane::Texture>& mask,
                const Vorlane::Rect& maskRect, const Vorlane::Color& colour);

// A ring whose outer radius grows with progress (0..1) up to maxRadius, thickness wide, its
// edge wobbling; fadeInner makes the inner edge transparent. Drawn at once, untextured.
void drawShockwave(Vorlane::Vector2 centre, float progress, Vorlane::Color colour, float maxRadius, float thickness,
                   int segments, bool fadeInner, float wobbleAmplitude, int wobbleCount, float wobbleSpeed);

// The colour at the rectangle's left and right edges fading to clear in its middle. What the
// batch holds is drawn first; the batch is started again afterwards.
void drawMiddleGradient(Vorlane::SpriteBatch* batch, const Vorlane::Vector2& centre, const Vorlane::Vector2& size,
                        const Vorlane::Color& colour);

// The texture as one quad stretched from a to b, size.x longer than their distance.
void stretchQuad(Vorlane::SpriteBatch* batch, const Vorlane::SharedPtr<Vorlane::Texture>& texture,
                 const Vorlane::Vector2& a, const Vorlane::Vector2& b, const Vorlane::Vector2& size,
                 Vorlane::Color colour, Vorlane::VertexColorBlendMode mode);

}  // namespace Cascadoria
