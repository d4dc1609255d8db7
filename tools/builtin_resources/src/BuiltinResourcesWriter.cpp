#include "BuiltinResources/BuiltinResourcesWriter.h"

#include "FontTool/BitmapFontMaker.h"
#include "SerializedTools/SerializedFileWriter.h"

#include "Runtime/Camera/RenderLayers/BuiltinGUIShaders.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Glyph records in pixels relative to the pen at the line's top (y up), uvs in the
// texture, whose first row is the bottom of the page.
CharacterInfo GlyphRecord(const FontTool::RenderedGlyph& glyph, int base, int width, int height) {
    CharacterInfo info;
    info.index = static_cast<int>(glyph.code);
    info.uv = Rectf(static_cast<float>(glyph.x) / width, 1.0f - static_cast<float>(glyph.y + glyph.height) / height,
                    static_cast<float>(glyph.width) / width, static_cast<float>(glyph.height) / height);
    info.vert = Rectf(static_cast<float>(glyph.left), static_cast<float>(glyph.top - base),
                      static_cast<float>(glyph.width), -static_cast<float>(glyph.height));
    info.width = static_cast<float>(glyph.advance);
    return info;
}

void CopyCoverage(const FontTool::RenderedGlyph& glyph, Texture2D& texture) {
    uint8_t* pixels = texture.GetRawImageData();
    const int width = texture.GetDataWidth();
    const int height = texture.GetDataHeight();
    for (int y = 0; y < glyph.height; ++y) {
        const int row = height - 1 - (glyph.y + y);
        for (int x = 0; x < glyph.width; ++x) {
            pixels[row * width + glyph.x + x] = glyph.pixels[(static_cast<size_t>(y) * glyph.width + x) * 4 + 3];
        }
    }
}

Shader* MakeShader(const char* name, const char* source, std::vector<Object*>& made) {
    Shader* shader = CreateObjectAtRuntime<Shader>();
    made.push_back(shader);
    shader->SetName(name);
    shader->SetScript(source);
    return shader;
}

}  // namespace

bool WriteBuiltinResources(const std::string& trueTypePath, const std::string& path, std::string& error) {
    FontTool::FontSpec spec;
    spec.trueTypePaths = {trueTypePath};
    spec.faceName = "Arial";
    spec.pixelSize = kBuiltinFontPixelSize;
    spec.maxPageSize = 512;
    for (unsigned int code = 0x20; code <= 0x7E; ++code) spec.codePoints.push_back(code);
    for (unsigned int code = 0xA0; code <= 0xFF; ++code) spec.codePoints.push_back(code);
    FontTool::RenderedFont rendered;
    if (!FontTool::renderBitmapFont(spec, rendered, error)) return false;
    if (rendered.summary.pageCount != 1) {
        error = "the built-in font needs one page";
        return false;
    }

    std::vector<Object*> made;
    Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
    made.push_back(texture);
    texture->SetName("Font Texture");
    const int width = rendered.summary.pageWidth;
    const int height = rendered.summary.pageHeight;
    bool written = texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1);
    if (written) {
        std::fill_n(texture->GetRawImageData(), static_cast<size_t>(width) * height, 0);
        for (const FontTool::RenderedGlyph& glyph : rendered.glyphs) CopyCoverage(glyph, *texture);
    }

    Shader* fontShader = MakeShader("GUI/Text Shader", kFontShaderSource, made);
    Shader* guiShader = MakeShader("Hidden/Internal-GUITexture", kGUITextureShaderSource, made);
    Material* material = Material::CreateForShader(fontShader, 0);
    made.push_back(material);
    material->SetName("Font Material");
    material->SetTexture(GetMainTexPropertyID(), texture);

    Font* font = CreateObjectAtRuntime<Font>();
    made.push_back(font);
    font->SetName("Arial");
    font->SetGridFont(false);
    font->SetFontSize(kBuiltinFontPixelSize);
    font->SetLineSpacingField(static_cast<float>(rendered.summary.lineHeight));
    font->SetAscent(static_cast<float>(rendered.summary.base));
    for (const FontTool::RenderedGlyph& glyph : rendered.glyphs) {
        font->GetCharacterRects().push_back(GlyphRecord(glyph, rendered.summary.base, width, height));
    }
    std::map<std::pair<uint16_t, uint16_t>, float> kerning;
    for (const FontTool::RenderedKerning& pair : rendered.kernings) {
        if (pair.first <= 0xFFFF && pair.second <= 0xFFFF) {
            kerning[std::make_pair(static_cast<uint16_t>(pair.first), static_cast<uint16_t>(pair.second))] =
                static_cast<float>(pair.amount);
        }
    }
    font->GetKerningValues().assign(kerning.begin(), kerning.end());
    font->SetMaterial(material);
    font->SetTexture(texture);

    SerializedFileWriter writer(9, false);
    const std::pair<Object*, int> objects[] = {{guiShader, kBuiltinGUITextureShaderID},
                                               {material, kBuiltinFontMaterialID},
                                               {fontShader, kBuiltinFontShaderID},
                                               {font, kBuiltinFontID},
                                               {texture, kBuiltinFontTextureID}};
    for (const auto& entry : objects) writer.SetReference(entry.first->GetInstanceID(), 0, entry.second);
    for (const auto& entry : objects) {
        const bool firstOfClass = entry.first != guiShader;
        writer.AddObject(entry.second, *entry.first, entry.first->GetClassID(), firstOfClass);
    }
    written = written && writer.WriteToFile(path);
    if (!written) error = "cannot write " + path;
    for (Object* object : made) DestroyObjectFromInstanceID(object->GetInstanceID());
    return written;
}
