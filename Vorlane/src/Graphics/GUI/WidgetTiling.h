#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Vorlane {

// The texture's own rectangle repeated `tiles` times; the corner is the texture's own.
inline Rect tiledTextureRect(const Texture& texture, const Vector2& tiles) {
    const Rect own = texture.getTextureRect();
    return Rect(own.upper_left, own.size * tiles);
}

// The vertical count that keeps tiles of the given aspect square-cut across a widget of
// `size`; the count as given for a widget without width.
inline Vector2 tilesForAspect(const Vector2& tiles, float aspect, const Vector2& size) {
    if (size.x <= 0.0f) {
        return tiles;
    }
    return Vector2(tiles.x, size.y * aspect / (size.x / tiles.x));
}

// Caption fitting shrinks to the room left; a room of nothing or less gives scale 0.
inline float roomScale(float room, float extent) { return (room > 0.0f ? room : 0.0f) / extent; }

}  // namespace Vorlane
