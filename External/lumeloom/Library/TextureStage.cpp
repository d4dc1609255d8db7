/*
 * Connects a fixed-function stage to the environment and texture details that its texture property
 * resolves to.
 */
#include "External/lumeloom/Library/TextureStage.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace Lumeloom {

TexEnv* GetTexEnvForStage(const TextureStage& stage, const PropertySheet* sheet) {
    int source = 0;
    TexEnv* env = GetTexEnvForProperty(sheet, stage.texture, kTexDimAny, &source);
    // This writes to the resolved environment itself, so the matrix property stays set there after
    // the call.
    if (stage.matrix != -1) {
        env->SetMatrixPropertyID(stage.matrix);
    }
    return env;
}

void GetStageTextureInfo(const TextureStage& stage, const PropertySheet* sheet, int* dimension, int* texGenMode) {
    GetTextureDimensionAndTexGen(sheet, stage.texture, dimension, texGenMode);
}

}  // namespace Lumeloom
