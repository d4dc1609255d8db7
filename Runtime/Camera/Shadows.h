#pragma once

#include "Runtime/Camera/RenderLoops/ForwardObjectRecord.h"
#include "Runtime/Camera/RenderLoops/RenderObject.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Light;
class MinMaxAABB;
class RenderTexture;

// What the shadow collection reads of the forward loop's opaque pass: the objects, their
// records (same indexes) and the indexes of the objects within shadow range.
struct ShadowReceivers {
    const dynamic_array<RenderObject>* objects = nullptr;
    const dynamic_array<ForwardObjectRecord>* records = nullptr;
    // The collection sorts these nearest first.
    dynamic_array<uint32_t>* receivers = nullptr;
};

// Render textures, shader level 20, depth render textures, cube-map targets and
// non-power-of-two textures.
bool ShadowsSupported();

void SetupShadowCullData(Camera& camera, const Vector3f& cameraPosition, ShadowCullData& out);

// One light's shadow for the forward loop: the screen-space texture for a directional light,
// its shadow map otherwise, or null. The texture is a temporary the caller gives back.
RenderTexture* RenderLightShadows(ShadowReceivers& receivers, ShadowCullData& cullData, Light& light,
                                  Matrix4x4f& outShadowMatrix, const MinMaxAABB& receiverBounds, bool soft,
                                  bool dualLightmapsInForward);

void SetShadowKeywords(int lightType, int shadowType, bool screenSpaceCollected, bool softAllowed);
void ResetShadowKeywords();
void SetupShadowReceiverParams(Camera& camera, RenderTexture* shadowMap, const Matrix4x4f& shadowMatrix, bool noFade,
                               float strength);
