#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"

namespace Vorlane {

// The kinds keep a texture's rectangle beside it; an empty texture leaves the old one.
inline void takeTextureRect(const SharedPtr<Texture>& texture, Rect& rect) {
    if (texture) {
        rect = texture->getTextureRect();
    }
}

}  // namespace Vorlane
