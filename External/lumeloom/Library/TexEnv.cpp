/*
 * Resolves what a texture property samples and turns it into a record for one texture unit.
 * SetTexture picks the assigned texture or the default one and joins the texture object's user
 * list, through which later UV scale and bias changes arrive. The placement setters rebuild the
 * texture matrix from scale, offset, rotation and centre. PrepareStage merges texture, matrix and
 * UV scale into the record, and ApplyTextureStage hands it to the device without needing the
 * environment. The blank textures are shared by all environments and have to be registered before
 * PrepareStage can fall back on them.
 */
#include "External/lumeloom/Library/TexEnv.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Lumeloom {

namespace {

const char kSourceUnit[] = "External/lumeloom/Library/texenv";
// An absolute tolerance, compared strictly: 1.0000005 counts as 1, while 1.00001 does not.
const float kPlacementEpsilon = 1e-6f;
const int kDimensionCount = 6;

// Indexed by dimension. An entry stays 0 until SetBlankTexture fills it, and PrepareStage passes a
// 0 on as it is.
TextureID gBlankTextures[kDimensionCount] = {};

bool NearlyEqual(float a, float b) { return std::fabs(a - b) < kPlacementEpsilon; }

// The environment a default-texture name stands for: a built-in texture of the device, or
// the global sheet's texture of that name.
const TexEnv* DefaultTextureEnv(int32_t nameID) {
    if (nameID == ShaderPropertyName::kNotInitialized) {
        return nullptr;
    }
    // A tagged name is looked up among the built-in environments only; the global sheet is not
    // tried after a miss.
    if (ShaderPropertyName::Tag(nameID) != 0) {
        return FindBuiltinTexEnv(nameID);
    }
    return g_GlobalProperties != nullptr ? g_GlobalProperties->FindTexEnv(nameID) : nullptr;
}

}  // namespace

TexEnv::TexEnv() { ResetPlacement(); }

TexEnv::TexEnv(const TexEnv& other)
    : m_Dimension(other.m_Dimension),
      m_DeclaredDimension(other.m_DeclaredDimension),
      m_AssignedTextureID(other.m_AssignedTextureID),
      m_TextureIDInUse(other.m_TextureIDInUse),
      m_UVScaleX(other.m_UVScaleX),
      m_UVScaleY(other.m_UVScaleY),
      m_MipBias(other.m_MipBias),
      m_Matrix(other.m_Matrix),
      m_MatrixPropertyID(other.m_MatrixPropertyID),
      m_IsIdentity(other.m_IsIdentity),
      m_TexGenMode(other.m_TexGenMode),
      m_DefaultTextureNameID(other.m_DefaultTextureNameID) {
    std::memcpy(m_Placement, other.m_Placement, sizeof(m_Placement));
    // The link is not copied in the initializer list, because the texture must also register this
    // new environment. With a bare pointer copy the destructor would remove an entry that was
    // never added.
    if (other.m_UserOf != nullptr) {
        JoinUserList(other.m_UserOf);
    }
}

TexEnv::TexEnv(const char* defaultTextureName, const char* matrixPropertyName, int texGenMode, int dimension) {
    // Runs first, since it overwrites the matrix property id and the identity flag that are set
    // below. The default texture is only named here; it is resolved when SetTexture is called with
    // id 0.
    ResetPlacement();
    bool hasDefaultTexture = defaultTextureName != nullptr && defaultTextureName[0] != '\0';
    m_DefaultTextureNameID = hasDefaultTexture ? ShaderPropertyName::Create(defaultTextureName) : -1;
    bool hasMatrixProperty = matrixPropertyName != nullptr && matrixPropertyName[0] != '\0';
    m_MatrixPropertyID = hasMatrixProperty ? ShaderPropertyName::Create(matrixPropertyName) : -1;
    m_IsIdentity = hasMatrixProperty ? 0 : 1;
    m_TexGenMode = texGenMode;
    m_Dimension = dimension;
    m_DeclaredDimension = dimension;
}

// Without this the texture would keep a pointer to a destroyed environment in its user list.
TexEnv::~TexEnv() { LeaveUserList(); }

void TexEnv::ResetPlacement() {
    m_MatrixPropertyID = -1;
    m_Matrix.SetIdentity();
    m_IsIdentity = 1;
    m_Placement[kScaleX] = 1.0f;
    m_Placement[kScaleY] = 1.0f;
    m_Placement[kOffsetX] = 0.0f;
    m_Placement[kOffsetY] = 0.0f;
    m_Placement[kCentreX] = 0.0f;
    m_Placement[kCentreY] = 0.0f;
    m_Placement[kRotation] = 0.0f;
}

void TexEnv::SetTexture(TextureID textureID, int dimension, Texture* texture, float* scaleOffsetTarget) {
    m_AssignedTextureID = textureID;
    m_ScaleOffsetTarget = scaleOffsetTarget;
    m_Dimension = dimension;
    if (textureID != 0) {
        m_TextureIDInUse = textureID;
    } else {
        const TexEnv* fallback = DefaultTextureEnv(m_DefaultTextureNameID);
        // The id is copied now, so a later change to the default environment is not seen until
        // SetTexture runs again.
        m_TextureIDInUse = fallback != nullptr ? fallback->m_TextureIDInUse : 0;
        // The default texture is bound as what it is: an unset texture has no dimension of
        // its own, and the device binds nothing for that.
        if (fallback != nullptr && m_TextureIDInUse != 0) m_Dimension = fallback->m_Dimension;
    }
    m_UVScaleX = 1.0f;
    m_UVScaleY = 1.0f;
    m_MipBias = 0.0f;
    // Done before the null check, so that an environment given a bare id no longer gets scale and
    // bias changes from its previous texture.
    LeaveUserList();
    if (texture == nullptr) {
        return;
    }
    m_UVScaleX = texture->GetUVScaleX();
    m_UVScaleY = texture->GetUVScaleY();
    m_MipBias = texture->GetMipMapBias();
    JoinUserList(texture);
    int textureDimension = texture->GetDimension();
    // A mismatch is only logged: the id, the dimension and the user list entry set above stay in
    // force.
    if (m_DeclaredDimension != kTexDimAny && textureDimension != m_DeclaredDimension) {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "Error assigning %s texture to %s texture property: Dimensions must match",
                      GetDimensionName(textureDimension), GetDimensionName(m_DeclaredDimension));
        LogDebugMessage(message, 0, kSourceUnit, __LINE__, kError);
    }
}

void TexEnv::SetDeviceTexture(TextureID textureID, float uvScaleX, float uvScaleY) {
    m_TextureIDInUse = textureID;
    m_MipBias = 0.0f;
    m_UVScaleX = uvScaleX;
    m_UVScaleY = uvScaleY;
    // Dropping the target keeps a later SetCoordScale from writing into the old sheet storage.
    m_ScaleOffsetTarget = nullptr;
    LeaveUserList();
}

void TexEnv::BindTextureObject(Texture* texture, float* out, int builtinVectorIndex) {
    // A null texture unbinds and returns early, leaving both the output array and the built-in
    // vector with their previous values.
    if (texture == nullptr) {
        SetTexture(0, kTexDimNone, nullptr, nullptr);
        return;
    }
    SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, nullptr);
    Vector4f texelInfo(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                       static_cast<float>(texture->GetGLWidth()), static_cast<float>(texture->GetGLHeight()));
    if (out != nullptr) {
        for (int i = 0; i < 4; ++i) {
            out[i] = texelInfo[i];
        }
    }
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (builtinVectorIndex >= 0 && builtinVectorIndex < kShaderVecCount && device != nullptr) {
        device->GetBuiltinParamValues().SetVectorParam(builtinVectorIndex, texelInfo);
    }
}

void TexEnv::SetScale(float x, float y) {
    // Both components must be near 1 to be snapped; (1, 2) is stored as given. The identity flag
    // is not raised here, because an offset or rotation may still be in force. After construction
    // only ResetPlacement raises it.
    if (NearlyEqual(x, 1.0f) && NearlyEqual(y, 1.0f)) {
        m_Placement[kScaleX] = 1.0f;
        m_Placement[kScaleY] = 1.0f;
    } else {
        m_Placement[kScaleX] = x;
        m_Placement[kScaleY] = y;
        m_IsIdentity = 0;
    }
    UpdateMatrix();
}

void TexEnv::SetOffset(float x, float y) {
    if (NearlyEqual(x, 0.0f) && NearlyEqual(y, 0.0f)) {
        m_Placement[kOffsetX] = 0.0f;
        m_Placement[kOffsetY] = 0.0f;
    } else {
        m_Placement[kOffsetX] = x;
        m_Placement[kOffsetY] = y;
        m_IsIdentity = 0;
    }
    UpdateMatrix();
}

void TexEnv::SetRotation(float degrees) {
    if (!NearlyEqual(degrees, 0.0f)) {
        m_IsIdentity = 0;
    }
    m_Placement[kRotation] = degrees;
    UpdateMatrix();
}

void TexEnv::SetRotationCentre(float x, float y) {
    // The identity flag can stay as it is: with scale 1 and no rotation the centre cancels out of
    // the translation, as cx - 1 * cx is 0.
    m_Placement[kCentreX] = x;
    m_Placement[kCentreY] = y;
    UpdateMatrix();
}

void TexEnv::SetPlacementComponent(int index, float value) {
    // Only the first four placement slots are open to callers; centre and rotation have their own
    // setters.
    if (index < 0 || index > kOffsetY) {
        ErrorString("Texture placement component out of range");
        return;
    }
    m_IsIdentity = 0;
    m_Placement[index] = value;
    if (m_Placement[kRotation] != 0.0f) {
        UpdateMatrix();
        return;
    }
    m_Matrix[0] = m_Placement[kScaleX];
    m_Matrix[5] = m_Placement[kScaleY];
    m_Matrix[12] = m_Placement[kOffsetX];
    m_Matrix[13] = m_Placement[kOffsetY];
}

void TexEnv::SetMatrix(const Matrix4x4f& matrix) {
    m_Matrix = matrix;
    // Clearing the property id makes PrepareStage use this matrix. The placement values are not
    // derived from it, so the next SetScale, SetOffset or SetRotation rebuilds the matrix from
    // them and replaces this one.
    m_MatrixPropertyID = -1;
    m_IsIdentity = 0;
}

void TexEnv::SetCoordScale(float x, float y) {
    m_UVScaleX = x;
    m_UVScaleY = y;
    // The target receives the tiling with the texture's UV scale folded in: a UV scale of 0.5 and
    // a placement scale of 4 give 2.
    if (m_ScaleOffsetTarget != nullptr) {
        m_ScaleOffsetTarget[0] = x * m_Placement[kScaleX];
        m_ScaleOffsetTarget[1] = y * m_Placement[kScaleY];
        m_ScaleOffsetTarget[2] = m_Placement[kOffsetX];
        m_ScaleOffsetTarget[3] = m_Placement[kOffsetY];
    }
    NotifyOwner();
}

void TexEnv::SetMipBias(float bias) {
    m_MipBias = bias;
    NotifyOwner();
}

// Builds a column-major matrix that scales and rotates about the centre and then adds the offset.
void TexEnv::UpdateMatrix() {
    float sx = m_Placement[kScaleX];
    float sy = m_Placement[kScaleY];
    float cx = m_Placement[kCentreX];
    float cy = m_Placement[kCentreY];
    float degrees = m_Placement[kRotation];
    float s = 0.0f;
    float c = 1.0f;
    // Skipping the trigonometry leaves s and c at exactly 0 and 1, so an unrotated matrix carries
    // no rounding error from them.
    if (degrees != 0.0f) {
        float radians = degrees / 360.0f * 2.0f * 3.1415927f;
        s = std::sin(radians);
        c = std::cos(radians);
    }
    float* m = m_Matrix.GetPtr();
    m[0] = c * sx;
    m[1] = -(s * sx);
    m[2] = 0.0f;
    m[3] = 0.0f;
    m[4] = s * sy;
    m[5] = c * sy;
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 0.0f;
    m[9] = 0.0f;
    m[10] = 1.0f;
    m[11] = 0.0f;
    // The translation holds the centre in place. With scale 2, centre 0.5, no offset and no
    // rotation it is 0.5 - 2 * 0.5 = -0.5, so coordinate 0.5 maps to 2 * 0.5 - 0.5 = 0.5 again.
    m[12] = cx + m_Placement[kOffsetX] - c * sx * cx - s * sy * cy;
    m[13] = cy + m_Placement[kOffsetY] + s * sx * cx - c * sy * cy;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

void TexEnv::NotifyOwner() {
    if (m_OwnerSheet != nullptr) {
        m_OwnerSheet->NotifyOwnerOfChange();
    }
}

void TexEnv::PrepareStage(int32_t propertyID, const PropertySheet* sheet, TextureStageRecord& out) {
    std::memset(&out, 0, sizeof(out));
    if (m_TextureIDInUse == 0) {
        // The blank texture is stored in the environment, not just in the record, so it stays in
        // use until another texture is set. The assigned id is left alone.
        m_TextureIDInUse = GetBlankTexture(m_DeclaredDimension);
        if (m_Dimension == kTexDimAny || m_Dimension == kTexDimNone) {
            m_Dimension = kTexDim2D;
        }
    }
    out.textureID = m_TextureIDInUse;
    out.propertyID = propertyID;
    out.dimension = static_cast<uint8_t>(m_Dimension & 0xF);
    out.texGenMode = static_cast<uint8_t>(m_TexGenMode & 0xF);
    out.mipBias = m_MipBias;
    bool identity = m_IsIdentity != 0;
    // A matrix property takes precedence over the environment's own matrix, and its value is read
    // from the sheet on each call. It is never reported as identity, even if its value happens to
    // be one.
    if (m_MatrixPropertyID == -1) {
        std::memcpy(out.matrix, m_Matrix.GetPtr(), sizeof(out.matrix));
    } else {
        int source = 0;
        std::memcpy(out.matrix, GetMatrixPropertyValue(sheet, m_MatrixPropertyID, &source)->GetPtr(),
                    sizeof(out.matrix));
        identity = false;
    }
    // Scales the first two rows across all four columns, so the translation is scaled too: with a
    // UV scale of 0.5, a scale of 2 becomes 1 and an offset of 0.25 becomes 0.125. Only the record
    // changes, so repeated calls do not accumulate the factor.
    if (m_UVScaleX != 1.0f || m_UVScaleY != 1.0f) {
        for (int column = 0; column < 4; ++column) {
            out.matrix[column * 4 + 0] *= m_UVScaleX;
            out.matrix[column * 4 + 1] *= m_UVScaleY;
        }
        identity = false;
    }
    out.matrixIsIdentity = identity ? 1 : 0;
}

void TexEnv::ApplyTextureStage(int unit, const TextureStageRecord& record) {
    GfxDevice* device = CurrentGraphicsDevice();
    device->SetTexture(unit, record.textureID, record.dimension);
    // Only units 0 to 7 receive a matrix and a generation mode; higher units get just the texture
    // and the bias.
    if (unit < 8) {
        device->SetTextureMatrix(unit, record.dimension, record.texGenMode, record.matrixIsIdentity != 0,
                                 record.matrix);
    }
    device->SetTextureBias(unit, record.mipBias);
}

const char* TexEnv::GetDimensionName(int dimension) {
    static const char* const kNames[kDimensionCount] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension < kDimensionCount ? kNames[dimension] : "unknown";
}

void TexEnv::SetBlankTexture(int dimension, TextureID textureID) {
    if (dimension >= 0 && dimension < kDimensionCount) {
        gBlankTextures[dimension] = textureID;
    }
}

TextureID TexEnv::GetBlankTexture(int dimension) {
    // Any dimension without an entry of its own to use falls back to the 2D blank, which also
    // keeps the index inside the array.
    if (dimension == kTexDimAny || dimension < 0 || dimension >= kDimensionCount) {
        dimension = kTexDim2D;
    }
    return gBlankTextures[dimension];
}

void TexEnv::JoinUserList(Texture* texture) {
    // Leaving first keeps the environment in at most one list, and joining the same texture again
    // does not add a second entry.
    LeaveUserList();
    texture->AddTexEnvUser(this);
    m_UserOf = texture;
}

void TexEnv::LeaveUserList() {
    // Clearing the pointer makes a second call harmless. A texture that goes away first calls
    // ForgetTexture, so this does not reach into it.
    if (m_UserOf != nullptr) {
        m_UserOf->RemoveTexEnvUser(this);
        m_UserOf = nullptr;
    }
}

}  // namespace Lumeloom
