/*
 * Supplies the table of built-in shader names and writes it into a serialized file as a
 * ScriptMapper object. The map must refer to shaders that lie in another file, so
 * AddBuiltinShaderMap makes a temporary Shader for each table entry and tells the writer to store
 * references to it as a place in the built-in file. Once the mapper has been written, the
 * temporary objects are deleted and just its bytes, its tree and the reference entries stay in the
 * writer.
 */
#include "SerializedTools/BuiltinShaderMap.h"

#include "SerializedTools/SerializedFileWriter.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

// The table is built at the first call and shared by later ones, so the returned reference stays
// valid until the program ends.
const std::vector<BuiltinShaderName>& GetBuiltinShaderNames() {
    // The identifiers have gaps (16 is followed by 20, 203 by 205) and are written into files as
    // path ids, so an entry must keep its number when others are added or removed. The position in
    // the list has no meaning.
    static const std::vector<BuiltinShaderName> names = {
        {1, "Legacy Shaders/Diffuse Fast"},
        {2, "Bumped Diffuse"},
        {3, "Specular"},
        {4, "Bumped Specular"},
        {5, "Diffuse Detail"},
        {6, "VertexLit"},
        {7, "Diffuse"},
        {8, "Parallax Diffuse"},
        {9, "Parallax Specular"},
        {10, "Self-Illumin/Diffuse"},
        {11, "Self-Illumin/Bumped Diffuse"},
        {12, "Self-Illumin/Specular"},
        {13, "Self-Illumin/Bumped Specular"},
        {14, "Self-Illumin/VertexLit"},
        {15, "Self-Illumin/Parallax Diffuse"},
        {16, "Self-Illumin/Parallax Specular"},
        {20, "Reflective/Diffuse"},
        {21, "Reflective/Bumped Diffuse"},
        {22, "Reflective/Specular"},
        {23, "Reflective/Bumped Specular"},
        {24, "Reflective/VertexLit"},
        {25, "Reflective/Bumped Unlit"},
        {26, "Reflective/Bumped VertexLit"},
        {27, "Reflective/Parallax Diffuse"},
        {28, "Reflective/Parallax Specular"},
        {30, "Transparent/Diffuse"},
        {31, "Transparent/Bumped Diffuse"},
        {32, "Transparent/Specular"},
        {33, "Transparent/Bumped Specular"},
        {34, "Transparent/VertexLit"},
        {35, "Transparent/Parallax Diffuse"},
        {36, "Transparent/Parallax Specular"},
        {50, "Transparent/Cutout/VertexLit"},
        {51, "Transparent/Cutout/Diffuse"},
        {52, "Transparent/Cutout/Bumped Diffuse"},
        {53, "Transparent/Cutout/Specular"},
        {54, "Transparent/Cutout/Bumped Specular"},
        {60, "Hidden/Shadow-ScreenBlur"},
        {61, "Hidden/Camera-DepthTexture"},
        {62, "Hidden/Camera-DepthNormalTexture"},
        {63, "Hidden/Internal-PrePassLighting"},
        {64, "Hidden/Internal-PrePassCollectShadows"},
        {65, "Hidden/Internal-CombineDepthNormals"},
        {66, "Hidden/BlitCopy"},
        {67, "Hidden/Shadow-ScreenBlurRotated"},
        {100, "Decal"},
        {101, "FX/Flare"},
        {102, "Hidden/Internal-Flare"},
        {103, "RenderFX/Skybox Cubed"},
        {104, "RenderFX/Skybox"},
        {105, "Hidden/Internal-Halo"},
        {200, "Particles/Additive"},
        {201, "Particles/~Additive-Multiply"},
        {202, "Particles/Additive (Soft)"},
        {203, "Particles/Alpha Blended"},
        {205, "Particles/Multiply"},
        {206, "Particles/Multiply (Double)"},
        {207, "Particles/Alpha Blended Premultiply"},
        {208, "Particles/VertexLit Blended"},
        {9000, "Hidden/Internal-GUITextureClip"},
        {9001, "Hidden/Internal-GUITextureClipText"},
        {9002, "Hidden/Internal-GUITexture"},
        {9003, "Hidden/Internal-GUITextureBlit"},
        {10101, "GUI/Text Shader"},
        {10500, "Hidden/TerrainEngine/Details/Vertexlit"},
        {10501, "Hidden/TerrainEngine/Details/WavingDoublePass"},
        {10502, "Hidden/TerrainEngine/Details/BillboardWavingDoublePass"},
        {10503, "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"},
        {10505, "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"},
        {10507, "Hidden/TerrainEngine/BillboardTree"},
        {10512, "Transparent/Cutout/Soft Edge Unlit"},
    };
    return names;
}

// Adds one external, one reference for each shader, one type and one object to the writer. The
// type is stored unconditionally, so a caller that adds a ScriptMapper of its own must not store
// that tree again.
void AddBuiltinShaderMap(SerializedFileWriter& writer) {
    ExternalFileRef builtin;
    builtin.pathName = PersistentManager::kBuiltinResourcesPath;
    writer.AddExternal(builtin);
    // Read after AddExternal, since file ids count from 1: on a writer without externals this
    // gives 1, on one that already had two it gives 3.
    const int fileID = static_cast<int>(writer.GetExternalCount());

    // Unparsed stand-ins give the map its references; each is written as the built-in shader
    // at its place in the built-in file.
    ScriptMapper* mapper = static_cast<ScriptMapper*>(
        Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Object*> standIns;
    for (const BuiltinShaderName& entry : GetBuiltinShaderNames()) {
        Object* shader = Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        standIns.push_back(shader);
        // Must come before the mapper's AddObject, which looks up each shader's instance id in the
        // writer's references. "Specular", for example, is stored as (fileID, 3); without an entry
        // it would become (0, 0).
        writer.SetReference(shader->GetInstanceID(), fileID, entry.localIdentifier);
        mapper->AddShader(static_cast<Shader*>(shader), entry.name);
    }
    // Global managers lie at their slot number plus one, as path ids start at 1: slot 4 gives path
    // id 5.
    writer.AddObject(kScriptMapper + 1, *mapper, ScriptMapper::GetClassIDStatic(), true);
    // The mapper goes first, while the shaders it refers to still exist.
    DeleteObjectNow(mapper);
    for (Object* shader : standIns) DeleteObjectNow(shader);
}
