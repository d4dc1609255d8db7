#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

namespace Lumeloom {
class PropertySheet;
}

// A property id stored as its name text, so that files do not depend on the ids of a run.
struct FastPropertyName {
    int32_t id = Lumeloom::ShaderPropertyName::kNotInitialized;

    FastPropertyName() = default;
    explicit FastPropertyName(int32_t propertyID) : id(propertyID) {}
    static const char* GetTypeString() { return "FastPropertyName"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        std::string name;
        if (!transfer.IsReading()) name = Lumeloom::ShaderPropertyName::GetName(id);
        transfer.Transfer(name, "name");
        if (transfer.IsReading()) Lumeloom::ShaderPropertyName::Init(id, name.c_str());
    }
};

struct FastPropertyNameLess {
    bool operator()(const FastPropertyName& a, const FastPropertyName& b) const { return a.id < b.id; }
};

// One stored texture property; the pivot and the rotation live only at run time.
struct OrvexTexEnv {
    Vector2f m_Scale = Vector2f(1.0f, 1.0f);
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);
    Vector2f pivot = Vector2f(0.0f, 0.0f);
    float rotation = 0.0f;
    PPtr<Texture> m_Texture;

    static const char* GetTypeString() { return "OrvexTexEnv"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Offset, "m_Offset");
    }
};

// The stored property values of a material by property id: what files hold and what the
// runtime property sheet is built from.
class OrvexPropertySheet {
public:
    typedef std::map<FastPropertyName, OrvexTexEnv, FastPropertyNameLess> TexEnvs;
    typedef std::map<FastPropertyName, float, FastPropertyNameLess> Floats;
    typedef std::map<FastPropertyName, ColorRGBAFloat, FastPropertyNameLess> Colors;

    static const char* GetTypeString() { return "OrvexPropertySheet"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Only the properties the sheet already has are written.
    void ApplyToPropertySheet(Lumeloom::PropertySheet& sheet) const;
    // What the shader declares and this lacks, with the shader's default values.
    void AddShaderDefaults(const Lumeloom::PropertySheet& shaderDefaults);
    void MergeMissingFrom(const OrvexPropertySheet& source);
    void Clear();

    float* FindFloat(int32_t id);
    ColorRGBAFloat* FindColor(int32_t id);
    OrvexTexEnv* FindTexEnv(int32_t id);
    const OrvexTexEnv* FindTexEnv(int32_t id) const;

    TexEnvs m_TexEnvs;
    Floats m_Floats;
    Colors m_Colors;
};

template <class TransferFunction>
void OrvexPropertySheet::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(2);
    // A tolerant read of another layout keeps what the sheet held.
    if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value) {
        if (!transfer.IsVersion(2)) return;
    }
    if (transfer.IsReading()) Clear();
    transfer.Transfer(m_TexEnvs, "m_TexEnvs");
    transfer.Transfer(m_Floats, "m_Floats");
    transfer.Transfer(m_Colors, "m_Colors");
}
