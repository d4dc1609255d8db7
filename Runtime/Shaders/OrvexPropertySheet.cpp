/*
 * Moves a material's stored property values between three maps keyed by property id and the
 * runtime property sheet. AddShaderDefaults and MergeMissingFrom only fill gaps, so for a given id
 * the source that ran first wins. ApplyToPropertySheet then copies values out and leaves the maps
 * as they are. Scale and offset sit inside the texture entries here, while a runtime sheet can
 * also list them as separate vectors, so the two forms have to be told apart.
 */
#include "Runtime/Shaders/OrvexPropertySheet.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/TexEnv.h"

#include <set>

namespace {

template <class Map>
typename Map::mapped_type* Find(Map& map, int32_t id) {
    // The index operator would insert an empty entry for an unknown id. The returned pointer leads
    // into the map and holds until that entry is erased, for instance by Clear.
    typename Map::iterator found = map.find(FastPropertyName(id));
    return found != map.end() ? &found->second : nullptr;
}

template <class Map>
void MergeMissing(Map& target, const Map& source) {
    // Map insert leaves an existing key alone, so the target's own value wins.
    for (const auto& entry : source) target.insert(entry);
}

// The scale-offset and texel-size vectors of the sheet's texture properties.
std::set<int32_t> TextureAuxiliaryIDs(const Lumeloom::PropertySheet& sheet) {
    std::set<int32_t> ids;
    for (const auto& texture : sheet.GetTextures()) {
        const char* name = Lumeloom::ShaderPropertyName::GetName(texture.first);
        // A texture named _MainTex yields the ids of _MainTex_ST and _MainTex_TexelSize.
        ids.insert(Lumeloom::ShaderPropertyName::CreateFromString(std::string(name) + "_ST"));
        ids.insert(Lumeloom::ShaderPropertyName::CreateFromString(std::string(name) + "_TexelSize"));
    }
    return ids;
}

}  // namespace

float* OrvexPropertySheet::FindFloat(int32_t id) { return Find(m_Floats, id); }
ColorRGBAFloat* OrvexPropertySheet::FindColor(int32_t id) { return Find(m_Colors, id); }
OrvexTexEnv* OrvexPropertySheet::FindTexEnv(int32_t id) { return Find(m_TexEnvs, id); }

const OrvexTexEnv* OrvexPropertySheet::FindTexEnv(int32_t id) const {
    TexEnvs::const_iterator found = m_TexEnvs.find(FastPropertyName(id));
    return found != m_TexEnvs.end() ? &found->second : nullptr;
}

void OrvexPropertySheet::Clear() {
    m_TexEnvs.clear();
    m_Floats.clear();
    m_Colors.clear();
}

void OrvexPropertySheet::ApplyToPropertySheet(Lumeloom::PropertySheet& sheet) const {
    for (const auto& value : sheet.GetFloats()) {
        Floats::const_iterator stored = m_Floats.find(FastPropertyName(value.first));
        if (stored != m_Floats.end()) sheet.SetFloat(value.first, stored->second);
    }
    for (const auto& value : sheet.GetVectors()) {
        Colors::const_iterator stored = m_Colors.find(FastPropertyName(value.first));
        if (stored == m_Colors.end()) continue;
        // Only vectors declared as colours are converted; any other vector must keep its four
        // numbers exactly.
        const ColorRGBAFloat color =
            sheet.IsColorProperty(value.first) ? GammaToActiveColorSpace(stored->second) : stored->second;
        const float rgba[4] = {color.r, color.g, color.b, color.a};
        sheet.SetColor(value.first, rgba);
    }
    for (const auto& texture : sheet.GetTextures()) {
        const OrvexTexEnv* stored = FindTexEnv(texture.first);
        if (stored == nullptr) continue;
        sheet.SetTextureWithPlacement(texture.first, stored->m_Texture.Resolve(), stored->m_Scale.x,
                                      stored->m_Scale.y, stored->m_Offset.x, stored->m_Offset.y, stored->pivot.x,
                                      stored->pivot.y, stored->rotation);
    }
}

void OrvexPropertySheet::AddShaderDefaults(const Lumeloom::PropertySheet& shaderDefaults) {
    for (const auto& value : shaderDefaults.GetFloats()) {
        m_Floats.insert(std::make_pair(FastPropertyName(value.first), value.second));
    }
    // These vectors follow from a texture, whose scale and offset go into its own entry below, so
    // they are not stored a second time as colours.
    const std::set<int32_t> auxiliary = TextureAuxiliaryIDs(shaderDefaults);
    for (const auto& value : shaderDefaults.GetVectors()) {
        if (auxiliary.count(value.first) != 0) continue;
        const Vector4f& v = value.second;
        m_Colors.insert(std::make_pair(FastPropertyName(value.first), ColorRGBAFloat(v.x, v.y, v.z, v.w)));
    }
    for (const auto& texture : shaderDefaults.GetTextures()) {
        if (FindTexEnv(texture.first) != nullptr) continue;
        OrvexTexEnv entry;
        // Without an environment the entry keeps scale 1, 1 and offset 0, 0.
        if (texture.second.env != nullptr) {
            // Scale is on the diagonal and offset in the last column: 2 at (0, 0) and 0.5 at (0,
            // 3) give an x scale of 2 and an x offset of 0.5.
            const Matrix4x4f& matrix = texture.second.env->GetMatrix();
            entry.m_Scale = Vector2f(matrix.Get(0, 0), matrix.Get(1, 1));
            entry.m_Offset = Vector2f(matrix.Get(0, 3), matrix.Get(1, 3));
        }
        m_TexEnvs.insert(std::make_pair(FastPropertyName(texture.first), entry));
    }
}

void OrvexPropertySheet::MergeMissingFrom(const OrvexPropertySheet& source) {
    MergeMissing(m_Floats, source.m_Floats);
    MergeMissing(m_Colors, source.m_Colors);
    MergeMissing(m_TexEnvs, source.m_TexEnvs);
}
