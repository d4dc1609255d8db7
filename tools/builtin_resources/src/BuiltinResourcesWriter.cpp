/*
 * Builds the built-in resource file: shaders, a font with its texture and material, pictures,
 * default materials, meshes, scripts and the skin are created as live engine objects and written
 * under fixed local identifiers. WriteBuiltinResources drives the work, while one FileObjects
 * registry owns the objects, hands them to the writer and destroys them on return. Order matters:
 * shaders come first because the materials are made from them, and the font and pictures come
 * before the skin, which stores their instance ids. Steps report failure by returning false with
 * an error text.
 */
#include "BuiltinResources/BuiltinResourcesWriter.h"

#include "BuiltinResources/BuiltinMeshes.h"
#include "BuiltinResources/BuiltinPictures.h"
#include "BuiltinResources/BuiltinShaderSources.h"
#include "BuiltinResources/BuiltinSkin.h"
#include "FontTool/BitmapFontMaker.h"
#include "SerializedTools/BuiltinShaderMap.h"
#include "SerializedTools/SerializedFileWriter.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// Glyph records in pixels relative to the pen at the line's top (y up), uvs in the
// texture, whose first row is the bottom of the page.
CharacterInfo GlyphRecord(const FontTool::RenderedGlyph& glyph, int base, int width, int height) {
    CharacterInfo info;
    info.index = static_cast<int>(glyph.code);
    // The page counts rows from the top and v from the bottom, so v starts at the glyph's lower
    // edge: y 10 and height 20 on a 256 high page give v = 1 - 30/256, about 0.883. The casts keep
    // the divisions from being integer ones.
    info.uv = Rectf(static_cast<float>(glyph.x) / width, 1.0f - static_cast<float>(glyph.y + glyph.height) / height,
                    static_cast<float>(glyph.width) / width, static_cast<float>(glyph.height) / height);
    // The rectangle starts at the glyph's top edge and reaches down through a negative height: top
    // 20 with base 30 and height 20 spans y -10 to -30.
    info.vert = Rectf(static_cast<float>(glyph.left), static_cast<float>(glyph.top - base),
                      static_cast<float>(glyph.width), -static_cast<float>(glyph.height));
    info.width = static_cast<float>(glyph.advance);
    return info;
}

// Copies one glyph's alpha into the one-byte-per-pixel texture. The source holds four bytes per
// pixel, of which only the fourth is read. The glyph's box must lie inside the texture, since the
// index is computed without a range check.
void CopyCoverage(const FontTool::RenderedGlyph& glyph, Texture2D& texture) {
    uint8_t* pixels = texture.GetRawImageData();
    const int width = texture.GetDataWidth();
    const int height = texture.GetDataHeight();
    for (int y = 0; y < glyph.height; ++y) {
        // Turns the page upside down to match the uvs of GlyphRecord. On a 256 high page a glyph
        // at y 10 with height 20 fills rows 245 down to 226, and 226/256 is the v where its
        // rectangle starts.
        const int row = height - 1 - (glyph.y + y);
        for (int x = 0; x < glyph.width; ++x) {
            pixels[row * width + glyph.x + x] = glyph.pixels[(static_cast<size_t>(y) * glyph.width + x) * 4 + 3];
        }
    }
}

// Every object made for the file with its local identifier, destroyed when the file is written.
class FileObjects {
public:
    // Also runs on the early returns of WriteBuiltinResources, so a half-built set is released
    // too. Pointers given out by Add, Make and Find are dead after this.
    ~FileObjects() {
        for (const auto& entry : m_Objects) DestroyObjectFromInstanceID(entry.first->GetInstanceID());
    }
    // The registry takes over the object's destruction, so an object must be added once only and
    // not be deleted elsewhere. Identifiers are not checked for duplicates.
    template <class T>
    T* Add(T* object, int localIdentifier) {
        m_Objects.push_back(std::make_pair(static_cast<Object*>(object), localIdentifier));
        return object;
    }
    template <class T>
    T* Make(int localIdentifier) {
        return Add(CreateObjectAtRuntime<T>(), localIdentifier);
    }
    // Linear search that returns the first match, or null when no object was added under the
    // identifier.
    Object* Find(int localIdentifier) const {
        for (const auto& entry : m_Objects) {
            if (entry.second == localIdentifier) return entry.first;
        }
        return nullptr;
    }
    // The fields written after the object's own: kept until the file is written.
    void SetTrailingFields(int localIdentifier, std::unique_ptr<TrailingFields> fields) {
        m_Trailing[localIdentifier] = std::move(fields);
    }
    bool Write(const std::string& path) const {
        SerializedFileWriter writer(9, false);
        // All instance ids get their local identifiers before the first object is added, so an
        // object can refer to one that stands later in the list.
        for (const auto& entry : m_Objects) writer.SetReference(entry.first->GetInstanceID(), 0, entry.second);
        // One type tree per class, from its first object.
        std::set<int> typed;
        for (const auto& entry : m_Objects) {
            const int classID = entry.first->GetClassID();
            auto trailing = m_Trailing.find(entry.second);
            // insert().second is true only the first time a class id is seen, so the font texture,
            // being the first Texture2D added, brings the type tree and the later pictures do not.
            writer.AddObject(entry.second, *entry.first, classID, typed.insert(classID).second,
                             trailing != m_Trailing.end() ? trailing->second.get() : nullptr);
        }
        return writer.WriteToFile(path);
    }

private:
    // Kept in the order of creation, which is also the order in which the objects are handed to
    // the writer.
    std::vector<std::pair<Object*, int> > m_Objects;
    std::map<int, std::unique_ptr<TrailingFields> > m_Trailing;
};

// Cuts the directories before looking for the dot, so a dot in a directory name does no harm:
// "TerrainShaders/Details/WavingGrass.shader" gives "WavingGrass". Only the last extension goes,
// and a name without a dot comes back whole.
std::string FileStem(const char* fileName) {
    std::string stem = fileName;
    const size_t slash = stem.rfind('/');
    if (slash != std::string::npos) stem.erase(0, slash + 1);
    const size_t dot = stem.rfind('.');
    return dot == std::string::npos ? stem : stem.substr(0, dot);
}

// Renders the font, then makes the texture, the material that uses it and the font that uses both.
// On failure the objects already made stay in the registry, which destroys them.
bool AddFont(const std::string& trueTypePath, FileObjects& objects, Shader& fontShader, std::string& error) {
    FontTool::FontSpec spec;
    spec.trueTypePaths = {trueTypePath};
    spec.faceName = "Arial";
    spec.pixelSize = kBuiltinFontPixelSize;
    spec.maxPageSize = 512;
    for (unsigned int code = 0x20; code <= 0x7E; ++code) spec.codePoints.push_back(code);
    // The two ranges give 95 and 96 characters, 191 in all, leaving out the control codes 0x7F to
    // 0x9F.
    for (unsigned int code = 0xA0; code <= 0xFF; ++code) spec.codePoints.push_back(code);
    FontTool::RenderedFont rendered;
    if (!FontTool::renderBitmapFont(spec, rendered, error)) return false;
    // A glyph record holds no page number and there is one texture, so glyphs of a second page
    // would be copied over those of the first.
    if (rendered.summary.pageCount != 1) {
        error = "the built-in font needs one page";
        return false;
    }

    Texture2D* texture = objects.Make<Texture2D>(kBuiltinFontTextureID);
    texture->SetName("Font Texture");
    const int width = rendered.summary.pageWidth;
    const int height = rendered.summary.pageHeight;
    if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1)) {
        error = "cannot make the font's texture";
        return false;
    }
    // CopyCoverage writes only inside the glyph boxes, so the space between them has to be cleared
    // here.
    std::fill_n(texture->GetRawImageData(), static_cast<size_t>(width) * height, 0);
    for (const FontTool::RenderedGlyph& glyph : rendered.glyphs) CopyCoverage(glyph, *texture);

    Material* material = objects.Add(Material::CreateForShader(&fontShader, 0), kBuiltinFontMaterialID);
    material->SetName("Font Material");
    material->SetTexture(GetMainTexPropertyID(), texture);

    Font* font = objects.Make<Font>(kBuiltinFontID);
    font->SetName("Arial");
    font->SetGridFont(false);
    font->SetFontSize(kBuiltinFontPixelSize);
    font->SetLineSpacingField(static_cast<float>(rendered.summary.lineHeight));
    font->SetAscent(static_cast<float>(rendered.summary.base));
    for (const FontTool::RenderedGlyph& glyph : rendered.glyphs) {
        font->GetCharacterRects().push_back(GlyphRecord(glyph, rendered.summary.base, width, height));
    }
    // The map sorts the pairs by first and then second character, and a pair listed twice keeps
    // its last amount.
    std::map<std::pair<uint16_t, uint16_t>, float> kerning;
    for (const FontTool::RenderedKerning& pair : rendered.kernings) {
        // The keys hold 16 bits; a larger code would be cut to another character's number, so such
        // pairs are left out.
        if (pair.first <= 0xFFFF && pair.second <= 0xFFFF) {
            kerning[std::make_pair(static_cast<uint16_t>(pair.first), static_cast<uint16_t>(pair.second))] =
                static_cast<float>(pair.amount);
        }
    }
    font->GetKerningValues().assign(kerning.begin(), kerning.end());
    font->SetMaterial(material);
    font->SetTexture(texture);
    return true;
}

// A shader holding its text, parsed on first use: made without the wake that would parse
// the empty text of a new shader first.
Shader* MakeUnparsedShader(const std::string& text) {
    Shader* shader = static_cast<Shader*>(
        Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    shader->Reset();
    shader->SetScriptText(text, true);
    shader->WakeAfterLoadThreaded();
    return shader;
}

// The shader-name map of global manager slot 4 while the file's shaders are parsed; the
// slot's previous manager comes back after.
class ScopedShaderMap {
public:
    ScopedShaderMap()
        : m_Previous(GetGlobalManager(kScriptMapper)),
          m_Map(static_cast<ScriptMapper*>(
              Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault))) {
        SetManagerInContext(kScriptMapper, m_Map);
    }
    ~ScopedShaderMap() {
        // The slot is given back before the map is deleted, so it does not point at a destroyed
        // manager in between.
        SetManagerInContext(kScriptMapper, m_Previous);
        DeleteObjectNow(m_Map);
    }
    ScopedShaderMap(const ScopedShaderMap&) = delete;
    ScopedShaderMap& operator=(const ScopedShaderMap&) = delete;
    void Add(Shader& shader, const std::string& name) { m_Map->AddShader(&shader, name); }

private:
    // Declared before m_Map so that it is initialised first and reads the slot while the old
    // manager is still in it.
    Object* m_Previous;
    ScriptMapper* m_Map;
};

// The shaders by local identifier; null when the list does not hold it.
Shader* FindShader(const std::map<int, Shader*>& shaders, int localIdentifier) {
    auto found = shaders.find(localIdentifier);
    return found != shaders.end() ? found->second : nullptr;
}

// The skin's pictures and font go by the instance ids of the objects written beside it.
void AddScripts(FileObjects& objects, const std::map<int, Texture2D*>& textures) {
    struct Script {
        int localIdentifier;
        const char* className;
    };
    const Script scripts[] = {{kBuiltinAuthorizationScriptID, "UserAuthorizationDialog"},
                              {kBuiltinTerrainScriptID, "Terrain"},
                              {kBuiltinGUISkinScriptID, "GUISkin"}};
    // Set when the loop reaches the GUISkin entry and dereferenced after it, so that entry has to
    // stay in the table.
    MonoScript* skinScript = nullptr;
    for (const Script& entry : scripts) {
        MonoScript* script = objects.Make<MonoScript>(entry.localIdentifier);
        script->SetName(entry.className);
        script->InitWithNames("", entry.className, "OrvexEngine", "OrvexEngine.dll", false);
        if (entry.localIdentifier == kBuiltinGUISkinScriptID) skinScript = script;
    }
    MonoBehaviour* skin = objects.Make<MonoBehaviour>(kBuiltinGameSkinID);
    skin->SetScript(PPtr<MonoScript>(skinScript->GetInstanceID()), nullptr);
    skin->SetName("GameSkin");
    std::map<int, int> pictures;
    for (const auto& texture : textures) pictures[texture.first] = texture.second->GetInstanceID();
    // Found only if AddFont ran before; otherwise the skin gets the id 0 for its font.
    Object* font = objects.Find(kBuiltinFontID);
    objects.SetTrailingFields(kBuiltinGameSkinID,
                              std::make_unique<GameSkinFields>(MakeGameSkinStyles(),
                                                               font != nullptr ? font->GetInstanceID() : 0, pictures));
}

}  // namespace

bool WriteBuiltinResources(const std::string& trueTypePath, const std::string& path, std::string& error) {
    FileObjects objects;
    std::map<int, Shader*> shaders;
    {
        // Every shader is named in a map before any is parsed, so that each finds its fallback
        // wherever it stands in the table. Only the shaders of the file's materials are parsed,
        // for their property defaults: the null device runs none of the GPU programs.
        ScopedShaderMap map;
        for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
            Shader* shader = objects.Add(MakeUnparsedShader(source.text), source.localIdentifier);
            // The object is named after its file, while the map below registers it under the name
            // from GetBuiltinShaderNames.
            shader->SetName(FileStem(source.fileName).c_str());
            shaders[source.localIdentifier] = shader;
        }
        for (const BuiltinShaderName& entry : GetBuiltinShaderNames()) {
            // Names without a source text in the table are passed over.
            if (Shader* shader = FindShader(shaders, entry.localIdentifier)) map.Add(*shader, entry.name);
        }
        // These three are the shaders the materials below are made from. They must be parsed
        // inside this scope, while the map can still resolve the names of their fallbacks.
        for (int localIdentifier : {kBuiltinFontShaderID, kBuiltinParticleShaderID, kBuiltinDiffuseShaderID}) {
            Shader* shader = FindShader(shaders, localIdentifier);
            if (shader != nullptr && shader->NeedsParsing()) shader->ParseStoredScript();
        }
    }
    Shader* fontShader = FindShader(shaders, kBuiltinFontShaderID);
    if (!AddFont(trueTypePath, objects, *fontShader, error)) return false;

    std::map<int, Texture2D*> textures;
    for (const BuiltinPicture& picture : MakeBuiltinPictures()) {
        Texture2D* texture = objects.Make<Texture2D>(picture.localIdentifier);
        texture->SetName(FileStem(picture.fileName).c_str());
        if (!texture->InitTexture(picture.width, picture.height, kTexFormatRGBA32, 0, 1)) {
            error = std::string("cannot make the picture ") + picture.fileName;
            return false;
        }
        // The length is that of the picture's own pixels, so they must not exceed the four bytes
        // per pixel of width times height that the texture holds.
        std::memcpy(texture->GetRawImageData(), picture.pixels.data(), picture.pixels.size());
        textures[picture.localIdentifier] = texture;
    }

    Material* particle =
        objects.Add(Material::CreateForShader(FindShader(shaders, kBuiltinParticleShaderID), 0), kBuiltinParticleMaterialID);
    particle->SetName("Default-Particle");
    // The particle picture has to be in the list: operator[] would add a null entry for a missing
    // one, and AddScripts reads every entry of this map.
    particle->SetTexture(GetMainTexPropertyID(), textures[kBuiltinParticleTextureID]);
    Material* diffuse =
        objects.Add(Material::CreateForShader(FindShader(shaders, kBuiltinDiffuseShaderID), 0), kBuiltinDiffuseMaterialID);
    diffuse->SetName("Default-Diffuse");

    for (const BuiltinMeshEntry& entry : GetBuiltinMeshEntries()) {
        Mesh* mesh = objects.Make<Mesh>(entry.localIdentifier);
        mesh->SetName(entry.meshName);
        FillMesh(MakeMeshGeometry(entry.shape, entry.detail), *mesh);
    }
    // Runs after the font and the pictures exist, because the skin records their instance ids.
    AddScripts(objects, textures);

    if (!objects.Write(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
