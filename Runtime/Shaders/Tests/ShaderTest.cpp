/*
 * Runs shaders on an OpenGL ES 2.0 device and checks what they draw and what they report. The
 * fixture sets a 64 x 64 viewport with identity matrices; a drawing test makes a shader from text,
 * applies one of its passes, draws a quad over the window and reads the middle pixel. Grab passes
 * reach their textures through an installed service object that counts its calls. Other tests
 * follow names, light modes, LOD limits, material queues and reloads without drawing. Settings
 * shared by the whole process are put back by the test that changes them.
 */
#include "Runtime/Shaders/Shader.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/TexEnv.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/Tests/GLES20DeviceTestSupport.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"
#include "SerializedTools/SerializedFileWriter.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>

// What the fake render textures of the grab tests are.
struct Lumeloom::GrabTexture {
    TextureID texture;
    RenderSurfaceHandle surface;
};

namespace {

typedef std::array<uint8_t, 4> Pixel;

// Grab textures on device surfaces, for a camera that covers the whole 64 x 64 window.
class TestGrabServices : public Lumeloom::GrabPassServices {
public:
    explicit TestGrabServices(GfxDevice& gfx) : device(gfx) {}
    // Frees what was not given back, so the device must outlive this object.
    ~TestGrabServices() override {
        for (Lumeloom::GrabTexture* texture : live) Free(texture);
    }
    // The whole window, no HDR and an identity projection, the same for every call.
    bool GetCurrentCamera(float pixelRect[4], bool* hdr, Matrix4x4f* projection) override {
        pixelRect[0] = pixelRect[1] = 0.0f;
        pixelRect[2] = pixelRect[3] = 64.0f;
        *hdr = false;
        projection->SetIdentity();
        return true;
    }
    bool GetActiveRenderTextureSize(int*, int*) override { return false; }
    // Of the arguments, the sizes shape the surface and the format is just recorded. The texture
    // stays in live until it is released or this object is destroyed.
    Lumeloom::GrabTexture* GetTemporary(int width, int height, int, int colorFormat) override {
        ++made;
        lastColorFormat = colorFormat;
        Lumeloom::GrabTexture* texture = new Lumeloom::GrabTexture{device.AllocateTextureID(), nullptr};
        texture->surface = device.CreateColorSurface(texture->texture, width, height, 0, 0);
        live.push_back(texture);
        return texture;
    }
    // Takes the texture out of live before freeing it, so the destructor does not free it twice.
    // It must still be in live: erase needs an element to remove.
    void ReleaseTemporary(Lumeloom::GrabTexture* texture) override {
        ++released;
        live.erase(std::find(live.begin(), live.end(), texture));
        Free(texture);
    }
    void GrabPixels(Lumeloom::GrabTexture* texture, int left, int bottom, int width, int height) override {
        ++grabs;
        device.CopyTargetToRenderTexture(texture->surface, nullptr, left, bottom, width, height);
    }
    // The returned object is the global property's own, so what the caller sets on it, such as the
    // texture coordinate mode, is seen by later passes.
    Lumeloom::TexEnv* SetGlobalShaderProperty(Lumeloom::GrabTexture* texture, int32_t propertyID) override {
        Lumeloom::TexEnv* env = Lumeloom::g_GlobalProperties->GetOrCreateTextureProperty(propertyID).env;
        env->SetDeviceTexture(texture->texture, 1.0f, 1.0f);
        return env;
    }
    Pixel ReadTexture(Lumeloom::GrabTexture* texture) {
        Pixel pixel = {};
        device.BindRenderTargets(1, &texture->surface, nullptr, 0, 0);
        device.ReadBackBufferPixels(32, 32, 1, 1, pixel.data());
        // A null surface binds the window again; otherwise later draws and reads would go to the
        // grab texture.
        RenderSurfaceHandle window = nullptr;
        device.BindRenderTargets(1, &window, nullptr, 0, 0);
        return pixel;
    }

    GfxDevice& device;
    std::vector<Lumeloom::GrabTexture*> live;
    int made = 0, released = 0, grabs = 0, lastColorFormat = -1;

private:
    // The surface is built on the texture, so it goes first.
    void Free(Lumeloom::GrabTexture* texture) {
        device.DestroySurface(texture->surface);
        device.DeleteTexture(texture->texture);
        delete texture;
    }
};

// Stands in for a material: it lends out its queue word by reference, for the shader to rewrite,
// and counts the requests to drop caches.
class FakeMaterial : public ShaderMaterialUser {
public:
    explicit FakeMaterial(uint32_t queueWord) : word(queueWord) {}
    uint32_t& RenderQueueWord() override { return word; }
    void ReleasePassCaches() override { ++releases; }

    uint32_t word;
    int releases = 0;
};

class ShaderTest : public GLES20DeviceTest {
protected:
    // The base creates the device that the assets and the matrix calls need. With identity
    // matrices, corners at -1 and 1 reach the window's edges.
    void SetUp() override {
        GLES20DeviceTest::SetUp();
        assets.reset(new ShaderAssets());
        device->SetViewport(0, 0, 64, 64);
        device->SetWorldMatrix(Matrix4x4f::identity);
        device->SetViewMatrix(Matrix4x4f::identity);
        device->SetProjectionMatrix(Matrix4x4f::identity);
    }
    // The grab services are uninstalled before they are destroyed, and both they and the assets go
    // while the device still exists, since freeing a grab texture calls it.
    void TearDown() override {
        Lumeloom::SetGrabPassServices(nullptr);
        Lumeloom::ForgetGrabTextures();
        grab.reset();
        assets.reset();
        GLES20DeviceTest::TearDown();
    }

    // The pass applied with a sheet of the shader's defaults, then a quad over the window.
    void DrawWithPass(Shader& shader, int pass) {
        // A copy owned here, so both ways out release it.
        Lumeloom::PropertySheet* sheet = shader.CreatePropertySheetCopy();
        // A pass that answers no channels (a grab) draws nothing.
        if (shader.ApplyPass(0, pass, sheet) == nullptr) {
            sheet->Release();
            return;
        }
        device->ImmediateBegin(kPrimitiveQuads);
        device->ImmediateVertex(-1, -1, 0);
        device->ImmediateVertex(1, -1, 0);
        device->ImmediateVertex(1, 1, 0);
        device->ImmediateVertex(-1, 1, 0);
        device->ImmediateEnd();
        sheet->Release();
    }
    Pixel ReadWindow() {
        Pixel pixel = {};
        device->ReadBackBufferPixels(32, 32, 1, 1, pixel.data());
        return pixel;
    }
    void ClearWindow(float r, float g, float b) {
        device->Clear(kGfxClearAll, ColorRGBAFloat(r, g, b, 1.0f), 1.0f, 0);
    }
    // The library is handed a bare pointer; the fixture owns the object.
    TestGrabServices& InstallGrab() {
        grab.reset(new TestGrabServices(*device));
        Lumeloom::SetGrabPassServices(grab.get());
        return *grab;
    }

    std::unique_ptr<ShaderAssets> assets;
    std::unique_ptr<TestGrabServices> grab;
};

const Pixel kMagenta = {255, 0, 255, 255};
const Pixel kGreen = {0, 255, 0, 255};
const Pixel kBlue = {0, 0, 255, 255};

TEST_F(ShaderTest, ABadTextDrawsMagentaUnderItsParsedName) {
    TestSupport::CapturedOutput output;
    // Nonsense is no blend factor, so the body fails after the name has been read; that name is
    // used in the report and by GetName.
    Shader* broken = assets->Parsed("", "Shader \"Broken\" { SubShader { Pass { Blend Nonsense } } }");
    EXPECT_EQ("Unsupported: Broken\n", output.text());
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_STREQ("Broken", broken->GetName());
    // Black first, so magenta can come from the draw alone.
    ClearWindow(0, 0, 0);
    DrawWithPass(*broken, 0);
    EXPECT_EQ(kMagenta, ReadWindow());

    // A valid shader over the same window shows that magenta belonged to the broken one. It takes
    // its colour from a constant, so _Dummy needs no texture.
    Shader* green = assets->Parsed("", "Shader \"Green\" { SubShader { Pass { Cull Off "
                                       "SetTexture [_Dummy] { constantColor (0,1,0,1) combine constant } } } }");
    EXPECT_TRUE(green->IsSupported());
    DrawWithPass(*green, 0);
    EXPECT_EQ(kGreen, ReadWindow());
}

// Shader text damaged in its file is the data's fault: the error names the file it was read
// from, and the shader still draws, in the default shader's magenta. Bundles and the built-in
// resources read their shaders alike, on the main thread or on the loading thread and woken by
// the integration; an undamaged text beside it says nothing. Reloading the device's shaders
// does not say it again. Read by a manager that is not the program's own, the file is named as
// the reading manager knows it.
TEST_F(ShaderTest, ATextDamagedInItsFileIsReportedWithTheFileAndDrawsMagenta) {
    struct Case {
        const char* file;
        bool onLoadingThread;
        const char* text;
        const char* report;  // nullptr: none
        // Read by a manager other than the program's own: the name is the reading one's.
        bool otherManager = false;
    };
    const Case cases[] = {
        {"CustomAssetBundle-Cube-Material", false, "Shader \"Sample/Lit\" { SubShader { Pass { Blend Nonsense } } }",
         "Shader 'Sample/Lit' in the file 'CustomAssetBundle-Cube-Material' cannot be parsed"},
        {"orvex default resources", true, "Shader \"Sample/Lit\" { SubShader { Pass { Blend Nonsense } } }",
         "Shader 'Sample/Lit' in the file 'orvex default resources' cannot be parsed"},
        // The name itself damaged: the object's own name stands in.
        {"CustomAssetBundle-Cube-Material", false, "Shader \"Sample/Lit { SubShader { Pass { } } }",
         "Shader 'stored name' in the file 'CustomAssetBundle-Cube-Material' cannot be parsed"},
        {"CustomAssetBundle-Other-Manager", false, "Shader \"Sample/Lit\" { SubShader { Pass { Blend Nonsense } } }",
         "Shader 'Sample/Lit' in the file 'CustomAssetBundle-Other-Manager' cannot be parsed", true},
        {"CustomAssetBundle-Other-Manager", true, "Shader \"Sample/Lit\" { SubShader { Pass { Blend Nonsense } } }",
         "Shader 'Sample/Lit' in the file 'CustomAssetBundle-Other-Manager' cannot be parsed", true},
        {"CustomAssetBundle-Cube-Material", true,
         "Shader \"Green\" { SubShader { Pass { Cull Off SetTexture [_Dummy] { constantColor (0,1,0,1) combine "
         "constant } } } }",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.onLoadingThread ? ", loading thread: " : ", main thread: ") + c.text +
                     (c.otherManager ? ", another manager's read" : ""));
        TestSupport::TempDir folder;
        SerializedFileWriter writer(9, false);
        // Exists to be written into the file, and is destroyed before the load so that ReloadAll
        // below does not meet its damaged text.
        Shader* stored = assets->Make("");
        stored->SetName("stored name");
        stored->SetScriptText(c.text, true);
        writer.AddObject(1, *stored, 0, true);
        assets->Destroy(stored);
        const std::vector<uint8_t> bytes = writer.Write();
        // Filled in after manager is made but declared ahead of it, so manager is destroyed first.
        std::unique_ptr<PathNamePersistentManager> programs;
        PathNamePersistentManager manager(0, 2);
        // Made last, it is the program's own manager.
        if (c.otherManager) programs.reset(new PathNamePersistentManager(0, 2));
        ASSERT_TRUE(manager.LoadExternalStream(c.file, folder.write("file", std::string(bytes.begin(), bytes.end())), 0, 0));
        const InstanceID id = manager.GetInstanceIDFromPathAndPathID(c.file, 1);

        // Started after the file is written: it sees the load, the draw and the reload.
        ReportRecorder reports;
        // Held by pointer so that the capture can end before the checks print anything.
        std::unique_ptr<TestSupport::CapturedOutput> console(new TestSupport::CapturedOutput());
        Shader* shader = nullptr;
        if (c.onLoadingThread) {
            std::atomic<bool> loaded{false};
            // The loading thread waits for its objects to be integrated, which this thread does in
            // the loop below. Joining before loaded is set would leave both waiting on each other.
            std::thread loading([&] {
                manager.LoadObjectsOnLoadingThread(&id, 1, nullptr);
                manager.WaitForThreadedIntegration();
                loaded.store(true);
            });
            while (!loaded.load()) manager.IntegrateLoadedObjects(1.0f);
            loading.join();
            shader = static_cast<Shader*>(Object::LookupObjectById(id));
            ASSERT_NE(nullptr, shader);
            shader->EnsureParsed();
        } else {
            shader = static_cast<Shader*>(manager.LoadObject(id));
            ASSERT_NE(nullptr, shader);
        }
        ClearWindow(0, 0, 0);
        DrawWithPass(*shader, 0);
        // Pixel and state are taken here because the shader is deleted before they are checked.
        const Pixel drawn = ReadWindow();
        const bool supported = shader->IsSupported();
        // A graphics-device reload parses the text again; it is the same damage, told once.
        Shader::ReloadAll();
        const std::vector<std::string> messages = reports.messages();
        // Gone before the next case, whose ReloadAll would otherwise parse it too, and before its
        // manager.
        DeleteObjectNow(shader);
        console.reset();

        if (c.report == nullptr) {
            EXPECT_EQ(std::vector<std::string>{}, messages);
            EXPECT_TRUE(supported);
            EXPECT_EQ(kGreen, drawn);
            continue;
        }
        // One message for the load, the draw and the reload together.
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ(0u, messages[0].find(c.report)) << messages[0];
        EXPECT_NE(std::string::npos, messages[0].find("drawn with the default shader")) << messages[0];
        EXPECT_FALSE(supported);
        EXPECT_EQ(kMagenta, drawn);
    }
}

TEST_F(ShaderTest, UnrunnableSubShadersWithFallbackOffUseTheDefaultShader) {
    // Makes this device refuse the blend below. It is switched back right after the parse, before
    // any check, as the capabilities are shared with other tests.
    GetDeviceCaps().hasBlendSquare = false;
    TestSupport::CapturedOutput output;
    ReportRecorder reports;
    Shader* shader = assets->Parsed("", "Shader \"Square\" { SubShader { Pass { Blend One DstColor } } Fallback Off }");
    GetDeviceCaps().hasBlendSquare = true;
    EXPECT_EQ("Unsupported: Square\n", output.text());
    // A text the device cannot run is no damage.
    EXPECT_EQ(std::vector<std::string>{}, reports.messages());
    EXPECT_FALSE(shader->IsSupported());
    Shader* defaultShader = Shader::GetDefault();
    // The unsupported shader borrows the default's runtime shader rather than having a copy.
    EXPECT_EQ(defaultShader->GetRuntimeShader(), shader->GetRuntimeShader());
    EXPECT_EQ(13, defaultShader->GetHideFlags());
    EXPECT_EQ(defaultShader, Shader::GetDefault());
    // Not made through assets, so it is deleted here.
    DeleteObjectNow(defaultShader);
}

TEST_F(ShaderTest, TheNameIsTheOneInTheTextNotTheObjectName) {
    Shader* shader = assets->Parsed("", "Shader \"Custom/Named\" { SubShader { Pass { } } }");
    shader->SetName("asset name");
    EXPECT_STREQ("Custom/Named", shader->GetName());
    EXPECT_EQ("Custom/Named", shader->GetParsedName());
}

TEST_F(ShaderTest, ShadowPassesAreFoundByTheirLightModeInAnyCase) {
    Shader* shader = assets->Parsed("", "Shader \"Shadows\" { SubShader { Pass { } "
                                        "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } "
                                        "SubShader { Pass { Tags { \"LIGHTMODE\" = \"shadowcollector\" } } } }");
    const Lumeloom::IntShader& runtime = *shader->GetRuntimeShader();
    // The search covers later subshaders as well: the collector pass is in the second one, and
    // neither the tag's name nor its value depends on letter case.
    EXPECT_EQ(runtime.GetSubShader(0).GetPass(1), shader->GetShadowCasterPass());
    EXPECT_EQ(runtime.GetSubShader(1).GetPass(0), shader->GetShadowCollectorPass());
    EXPECT_EQ(nullptr, shader->FindPassWithLightMode(Lumeloom::kLightModeForwardAdd));
}

TEST_F(ShaderTest, ANewMaximumLODGivesNonCustomMaterialsTheShadersQueue) {
    Shader* shader = assets->Parsed("", "Shader \"Lod\" { SubShader { LOD 300 Tags { \"Queue\" = \"Transparent\" } "
                                        "Pass { } } SubShader { LOD 100 Pass { } } }");
    // The two words differ in the top bit: 2000 lacks it and is replaced, 2500 has it and is kept.
    FakeMaterial following(2000), custom(0x80000000u | 2500);
    shader->AddMaterialUser(following);
    shader->AddMaterialUser(custom);
    // Setting the value it already has touches no material.
    shader->SetMaximumLOD(shader->GetMaximumLOD());
    EXPECT_EQ(2000u, following.word);
    shader->SetMaximumLOD(200);
    // 3000 is the Transparent queue of subshader 0, even though a limit of 200 rules out its LOD
    // of 300 and selects subshader 1. The top bit is now set as well.
    EXPECT_EQ(0x80000000u | 3000, following.word);
    EXPECT_EQ(0x80000000u | 2500, custom.word);
    EXPECT_EQ(200, shader->GetMaximumLOD());
    EXPECT_EQ(1, shader->GetRuntimeShader()->GetSubShaderForPath(Lumeloom::kPathVertexLit));
}

TEST_F(ShaderTest, TheGlobalMaximumLODReselectsEveryShader) {
    Shader* shader =
        assets->Parsed("", "Shader \"Lod\" { SubShader { LOD 300 Pass { } } SubShader { LOD 100 Pass { } } }");
    // The limit is static; putting it back also checks that a raised limit selects subshader 0
    // again.
    const int saved = Shader::GetGlobalMaximumLOD();
    // 150 is below 300 but not below 100, so subshader 1 is selected.
    Shader::SetGlobalMaximumLOD(150);
    EXPECT_EQ(1, shader->GetRuntimeShader()->GetSubShaderForPath(Lumeloom::kPathVertexLit));
    Shader::SetGlobalMaximumLOD(saved);
    EXPECT_EQ(0, shader->GetRuntimeShader()->GetSubShaderForPath(Lumeloom::kPathVertexLit));
}

TEST_F(ShaderTest, ReloadingParsesEveryShaderAgainAndReleasesMaterialCaches) {
    Shader* shader = assets->Parsed("Reloaded", "Shader \"Reloaded\" { SubShader { Pass { } } }");
    FakeMaterial material(2000);
    shader->AddMaterialUser(material);
    Shader::ReloadAll();
    EXPECT_EQ(1, material.releases);
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_FALSE(shader->NeedsParsing());
    // The new parse replaces the old runtime shader instead of adding to it.
    EXPECT_EQ(1, shader->GetRuntimeShader()->GetSubShaderCount());
}

TEST_F(ShaderTest, TheGrabPassFillsItsTextureAndLaterPassesSampleIt) {
    TestGrabServices& services = InstallGrab();
    Shader* shader = assets->Parsed("", "Shader \"Glass\" { SubShader { GrabPass { } "
                                        "Pass { Cull Off SetTexture [_GrabTexture] { combine texture } } } }");
    ASSERT_TRUE(shader->IsSupported());
    // Blue is what the grab copies. Clearing to red before pass 1 then shows that its blue comes
    // from the texture.
    ClearWindow(0, 0, 1);
    DrawWithPass(*shader, 0);
    ASSERT_EQ(1u, services.live.size());
    EXPECT_EQ(1, services.grabs);
    EXPECT_EQ(7, services.lastColorFormat);
    EXPECT_EQ(kBlue, services.ReadTexture(services.live[0]));
    Lumeloom::TexEnv* env =
        Lumeloom::g_GlobalProperties->FindTexEnv(Lumeloom::ShaderPropertyName::Create("_GrabTexture"));
    ASSERT_NE(nullptr, env);
    EXPECT_EQ(Lumeloom::kTexGenEyeLinear, env->GetTexGenMode());

    ClearWindow(1, 0, 0);
    DrawWithPass(*shader, 1);
    EXPECT_EQ(kBlue, ReadWindow());

    // An unnamed grab gives the previous texture back first.
    DrawWithPass(*shader, 0);
    EXPECT_EQ(1, services.released);
    // Gives back the second grab, still held after the pass.
    Lumeloom::ReleaseGrabTextures();
    EXPECT_EQ(2, services.released);
    EXPECT_TRUE(services.live.empty());
}

TEST_F(ShaderTest, NamedGrabPassesGrabOncePerCamera) {
    TestGrabServices& services = InstallGrab();
    // Three grabs, two names: the second _Behind finds the first one's texture, so 2 are made.
    Shader* shader = assets->Parsed("", "Shader \"Twice\" { SubShader { GrabPass { \"_Behind\" } "
                                        "GrabPass { \"_Behind\" } GrabPass { \"_Other\" } } }");
    ASSERT_TRUE(shader->IsSupported());
    for (int pass = 0; pass < 3; ++pass) DrawWithPass(*shader, pass);
    EXPECT_EQ(2, services.made);
    EXPECT_EQ(2, services.grabs);
    Lumeloom::ReleaseGrabTextures();
    EXPECT_EQ(2, services.released);
    // Releasing forgets the names, so the pass that was skipped before now makes a third texture.
    DrawWithPass(*shader, 1);
    EXPECT_EQ(3, services.made);
}

}  // namespace
