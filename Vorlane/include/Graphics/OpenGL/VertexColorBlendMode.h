#pragma once

namespace Vorlane {

// How the vertex colour combines with the texture colour. Any other value acts as Multiply.
enum VertexColorBlendMode {
    Multiply = 0,  // colour and alpha: texture times vertex colour
    Additive = 1,  // RGB: vertex colour plus texture; alpha: vertex alpha times texture alpha
};

}  // namespace Vorlane
