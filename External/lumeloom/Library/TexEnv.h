#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"

#include <cstdint>

class Texture;

namespace Lumeloom {

class PropertySheet;

// Texture-coordinate generation modes, as the shader language names them.
enum TexGenMode {
    kTexGenDisabled = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5,
};

// What one texture unit gets for a draw: filled by an environment, applied by the device.
struct TextureStageRecord {
    TextureID textureID;
    int32_t propertyID;
    float mipBias;
    uint8_t dimension : 4;
    uint8_t texGenMode : 4;
    uint8_t matrixIsIdentity : 1;
    float matrix[16];
};

// What a texture property binds to: the device texture to sample, its dimension, the
// texture-coordinate transform, generation mode and mip-map bias.
class TexEnv {
public:
    TexEnv();
    // Neither the owner sheet nor the scale-offset target are copied; a copy of a bound
    // environment joins the same texture's user list.
    TexEnv(const TexEnv& other);
    // From a texture property's declaration; an empty matrix property name means none.
    TexEnv(const char* defaultTextureName, const char* matrixPropertyName, int texGenMode, int dimension);
    ~TexEnv();
    TexEnv& operator=(const TexEnv&) = delete;

    void ResetPlacement();
    void SetTexture(TextureID textureID, int dimension, Texture* texture, float* scaleOffsetTarget);
    // A bare device texture without a texture object (GUI textures, immediate drawing).
    void SetDeviceTexture(TextureID textureID, float uvScaleX, float uvScaleY);
    // For the device's built-in textures: binds and publishes the texel info (1/w, 1/h, w, h)
    // into `out` when given and into the built-in vector when the index is not -1.
    void BindTextureObject(Texture* texture, float* out, int builtinVectorIndex);

    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    void SetRotation(float degrees);
    void SetRotationCentre(float x, float y);
    // 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetPlacementComponent(int index, float value);
    void SetMatrix(const Matrix4x4f& matrix);
    void SetTexGenMode(int mode) { m_TexGenMode = mode; }
    // A texture stage's matrix property replaces the environment's own matrix.
    void SetMatrixPropertyID(int32_t id) {
        m_MatrixPropertyID = id;
        m_IsIdentity = 0;
    }
    // Called by the bound texture when its UV scale or bias changes.
    void SetCoordScale(float x, float y);
    void SetMipBias(float bias);

    void PrepareStage(int32_t propertyID, const PropertySheet* sheet, TextureStageRecord& out);
    static void ApplyTextureStage(int unit, const TextureStageRecord& record);

    // Called by a texture that goes away while this environment is in its user list.
    void ForgetTexture() { m_UserOf = nullptr; }

    int GetDimension() const { return m_Dimension; }
    void SetDimension(int dimension) { m_Dimension = dimension; }
    int GetDeclaredDimension() const { return m_DeclaredDimension; }
    void SetDeclaredDimension(int dimension) { m_DeclaredDimension = dimension; }
    TextureID GetAssignedTextureID() const { return m_AssignedTextureID; }
    TextureID GetTextureIDInUse() const { return m_TextureIDInUse; }
    Texture* GetTextureObject() const { return m_UserOf; }
    PropertySheet* GetOwnerSheet() const { return m_OwnerSheet; }
    void SetOwnerSheet(PropertySheet* sheet) { m_OwnerSheet = sheet; }
    float* GetScaleOffsetTarget() const { return m_ScaleOffsetTarget; }
    void SetScaleOffsetTarget(float* target) { m_ScaleOffsetTarget = target; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    float GetMipBias() const { return m_MipBias; }
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    int32_t GetMatrixPropertyID() const { return m_MatrixPropertyID; }
    bool IsIdentity() const { return m_IsIdentity != 0; }
    int GetTexGenMode() const { return m_TexGenMode; }
    int32_t GetDefaultTextureNameID() const { return m_DefaultTextureNameID; }
    float GetScaleX() const { return m_Placement[kScaleX]; }
    float GetScaleY() const { return m_Placement[kScaleY]; }
    float GetOffsetX() const { return m_Placement[kOffsetX]; }
    float GetOffsetY() const { return m_Placement[kOffsetY]; }
    float GetRotation() const { return m_Placement[kRotation]; }
    float GetRotationCentreX() const { return m_Placement[kCentreX]; }
    float GetRotationCentreY() const { return m_Placement[kCentreY]; }

    // "NONE", "1D", "2D", "3D", "cubemap", "any"; "unknown" outside 0..5.
    static const char* GetDimensionName(int dimension);
    // The blank textures that stand in at draw time when nothing is bound, by dimension;
    // the built-in textures register them.
    static void SetBlankTexture(int dimension, TextureID textureID);
    static TextureID GetBlankTexture(int dimension);

private:
    enum { kScaleX = 0, kScaleY, kOffsetX, kOffsetY, kCentreX, kCentreY, kRotation, kPlacementCount };

    void UpdateMatrix();
    void NotifyOwner();
    void JoinUserList(Texture* texture);
    void LeaveUserList();

    int m_Dimension = 0;
    int m_DeclaredDimension = 5;
    TextureID m_AssignedTextureID = 0;
    TextureID m_TextureIDInUse = 0;
    // The texture whose user list holds this environment.
    Texture* m_UserOf = nullptr;
    PropertySheet* m_OwnerSheet = nullptr;
    float* m_ScaleOffsetTarget = nullptr;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_MipBias = 0.0f;
    Matrix4x4f m_Matrix;
    int32_t m_MatrixPropertyID = -1;
    float m_Placement[kPlacementCount] = {};
    uint8_t m_IsIdentity = 1;
    int m_TexGenMode = kTexGenDisabled;
    int32_t m_DefaultTextureNameID = -1;
};

}  // namespace Lumeloom
