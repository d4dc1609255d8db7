#pragma once

#include "External/lumeloom/Library/PropertyValues.h"

#include <cstdint>

namespace Lumeloom {

class PropertySheet;
class TexEnv;

// One fixed-function texture stage of a pass: which texture property it samples, the
// optional matrix property, the two combiner words and the constant colour.
struct TextureStage {
    int32_t texture = -1;
    int32_t matrix = -1;
    uint32_t colorCombiner = 0;
    uint32_t alphaCombiner = 0;
    VectorVal constantColor = MakeLiteralVector(0, 0, 0, 0);
    bool hasConstantColor = false;
};

// The environment that serves the stage's texture; a stage that names a matrix property
// makes that the environment's matrix.
TexEnv* GetTexEnvForStage(const TextureStage& stage, const PropertySheet* sheet);
// The dimension and generation mode of the texture serving the stage; -1 and -1 for none.
void GetStageTextureInfo(const TextureStage& stage, const PropertySheet* sheet, int* dimension, int* texGenMode);

}  // namespace Lumeloom
