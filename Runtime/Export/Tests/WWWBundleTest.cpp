// Downloads of bundle containers: the body goes through the web stream as it arrives, and
// the bundle is made from the decoded stream.
#include "Runtime/Export/WWWCurl.h"

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Export/Tests/LoopbackHttpServer.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PersistentBundleServices.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "SerializedTools/AssetBundleWriter.h"
#include "SerializedTools/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class WWWBundleTest : public testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        m_Saved = AssetBundleLoader::GetServices();
        m_Manager.reset(new PathNamePersistentManager(0, 2));
        PersistentBundleServices::Install();
    }
    void TearDown() override {
        AssetBundleLoader::SetServices(m_Saved);
        m_Manager.reset();
        PersistentBundleServices::ReleaseAll();
    }
    // A container of one bundle file whose main asset is a game object named after the file.
    static std::vector<uint8_t> Container(const std::string& name, bool compressed) {
        GameObject* prefab = CreateFlaggedGameObject(name, false, 0, "Transform", static_cast<char*>(nullptr));
        Object* transform = prefab->GetComponentAtIndex(0);
        BundleAsset asset;
        asset.path = "prefab";
        asset.asset = prefab;
        asset.preload = {prefab, transform};
        const std::vector<uint8_t> file = WriteAssetBundleFile({asset}, {prefab, transform});
        DeleteObjectNow(transform);
        DeleteObjectNow(prefab);
        return WriteAssetBundleContainer("CustomAssetBundle-" + name, file, compressed);
    }
    void Serve(const std::string& path, const std::string& body) {
        server.Route(path, [body](const LoopbackHttpServer::Request&, int connection) {
            LoopbackHttpServer::Respond(connection, "200 OK", body);
        });
    }
    static WWW* Fetch(const std::string& url) {
        WWW* www = WWW::Create(url.c_str(), nullptr, -1, WWW::Headers(), false, 0);
        www->Retain();
        return www;
    }

    AssetBundleLoaderServices m_Saved;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
    LoopbackHttpServer server;
};

TEST_F(WWWBundleTest, BothContainerFormsBecomeTheSameBundleEachTimeItIsAskedFor) {
    for (bool compressed : {false, true}) {
        const std::string name = compressed ? "Packed" : "Stored";
        Serve("/" + name, Text(Container(name, compressed)));
        WWW* www = Fetch(server.Url("/" + name));
        www->WaitUntilDone();
        ASSERT_TRUE(www->IsDone());
        EXPECT_EQ("", www->GetError());
        ASSERT_NE(nullptr, www->GetWebStream());
        EXPECT_EQ(compressed, www->GetWebStream()->GetHeader().compressed);
        EXPECT_EQ(1.0f, www->GetProgress());
        const int id = www->GetAssetBundle();
        EXPECT_EQ(id, www->GetAssetBundle());
        AssetBundle* bundle = dynamic_cast<AssetBundle*>(Object::LookupObjectById(id));
        ASSERT_NE(nullptr, bundle) << name;
        EXPECT_EQ(www->GetWebStream(), bundle->GetWebStream());
        Object* prefab = bundle->LoadMainAsset();
        ASSERT_NE(nullptr, prefab);
        EXPECT_EQ(name, prefab->GetName());
        UnloadAssetBundle(*bundle, true);
        www->Release();
    }
}

TEST_F(WWWBundleTest, OtherBodiesMakeNoStream) {
    Serve("/plain", "just some text that is not a container");
    WWW* www = Fetch(server.Url("/plain"));
    www->WaitUntilDone();
    EXPECT_TRUE(www->IsDone());
    EXPECT_EQ(nullptr, www->GetWebStream());
    EXPECT_EQ("", www->GetError());
    www->Release();
}

// Every broken download ends, tells why in its error and makes no bundle.
TEST_F(WWWBundleTest, BrokenContainersEndWithAnErrorAndNoBundle) {
    const std::vector<uint8_t> packed = Container("Broken", true);
    // The LZMA data cut off: the server sends less than the container announces.
    Serve("/truncated", Text(packed).substr(0, packed.size() - 40));
    // The server closes the connection half way through the body it announced.
    const std::string half = Text(packed).substr(0, packed.size() / 2);
    server.Route("/closed", [&](const LoopbackHttpServer::Request&, int connection) {
        LoopbackHttpServer::Send(connection, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(packed.size()) +
                                                 "\r\nConnection: close\r\n\r\n" + half);
    });
    // A stored container whose directory places its only file past the data.
    std::vector<uint8_t> lying = Container("Lying", false);
    WebStreamHeader header;
    ASSERT_EQ(kWebStreamHeaderParsed, ParseWebStreamHeader(header, lying.data(), lying.data() + lying.size()));
    // Directory: count, name, offset, size; the size is the last four bytes of the entry.
    const size_t nameEnd = header.headerSize + 4 + std::string("CustomAssetBundle-Lying").size() + 1;
    PatchBigEndian32(lying, nameEnd + 4, 0x00100000);
    Serve("/lying", Text(lying));

    // The error's beginning. A directory that lies about its data is damage of the download
    // itself, as it is when the download goes into the cache.
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"/truncated", "Bad file length. URL: "},
        {"/closed", "transfer closed"},
        {"/lying", "Invalid Orvex Web File (Can't read Directory). URL: "},
    };
    for (const auto& c : cases) {
        ReportRecorder reports;
        WWW* www = Fetch(server.Url(c.path));
        www->WaitUntilDone();
        EXPECT_TRUE(www->IsDone()) << c.path;
        const std::string error = www->GetError();
        EXPECT_EQ(0u, error.find(c.error)) << c.path << ": " << error;
        EXPECT_EQ(0, www->GetAssetBundle()) << c.path;
        EXPECT_FALSE(reports.messages().empty()) << c.path;
        www->Release();
    }
}

}  // namespace
