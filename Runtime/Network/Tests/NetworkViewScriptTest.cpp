/*
 * Runs script serialization end to end: a server and a client each hold a view observing the same
 * script class under one view id, and frames carry the state across. Results are read from the
 * class's static fields and from the recorded reports. Both peers share those static fields, so
 * one log holds the sending and the receiving side.
 */
#include "Runtime/Mono/Tests/ScriptSceneTest.h"
#include "Runtime/Network/Tests/NetworkPeers.h"

#include <gtest/gtest.h>

namespace {

// A script observed by a view on a server and on its client.
class NetworkViewScriptTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        // The peers are built on top of the script scene, so TearDown drops them before the scene
        // they live in goes away.
        peers = std::make_unique<NetworkPeers>(2);
        ASSERT_TRUE(peers->Connect());
        for (int i = 0; i < 2; ++i) peers->Manager(i).SetDebugLevel(kNetworkLogFull);
    }
    void TearDown() override {
        peers.reset();
        ScriptSceneTest::TearDown();
    }
    void ObservedScripts(const char* className) {
        NetworkViewID id = peers->Use(0).AllocateViewID();
        for (int peer = 0; peer < 2; ++peer) {
            GameObject& gameObject = peers->MakeObject(peer, className);
            MonoBehaviour* script = AddScriptComponent(gameObject, Script(className));
            NetworkView& view = peers->Add<NetworkView>(peer, gameObject);
            // A view observes its object's Transform by default, so the script has to be set
            // explicitly.
            view.SetObserved(script);
            view.SetViewID(id);
        }
    }
    // Reads the stream object that the script stored in its static field, which lets the test look
    // at it after the call has ended.
    static MonoObject* KeptStream() {
        MonoClass* klass = GameClass("NetworkSerialized");
        MonoObject* kept = nullptr;
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass),
                                    mono_class_get_field_from_name(klass, "kept"), &kept);
        return kept;
    }
    std::unique_ptr<NetworkPeers> peers;
};

TEST_F(NetworkViewScriptTest, TheScriptSerializesThroughAStreamThatIsCutLooseAfterTheCall) {
    ObservedScripts("NetworkSerialized");
    ReportRecorder reports;
    peers->Frames(10);
    std::string log = StaticStringField(GameClass("NetworkSerialized"), "log");
    EXPECT_EQ(log.find("send sender -1 view 1;"), 0u) << log;
    EXPECT_NE(log.find("receive sender 0 view 1;"), std::string::npos) << log;
    MonoObject* kept = KeptStream();
    ASSERT_NE(kept, nullptr);
    // The stream's native pointer is the first field after the object header. It must be null by
    // now, since the script still holds the object while the native stream lasts no longer than
    // the call.
    void* pointer = *reinterpret_cast<void**>(reinterpret_cast<char*>(kept) + sizeof(MonoObject));
    EXPECT_EQ(pointer, nullptr);
    // The script wrote nothing, so only the initial state went out.
    EXPECT_EQ(CountReports(reports, "Sending generic initial state update"), 1);
    EXPECT_EQ(CountReports(reports, "Sending generic state update"), 0);
}

TEST_F(NetworkViewScriptTest, AScriptWithoutTheMethodSendsOneHeaderOnlyInitialState) {
    ObservedScripts("NetworkSilent");
    ReportRecorder reports;
    peers->Frames(30);
    EXPECT_EQ(CountReports(reports, "Sending generic initial state update"), 1);
    EXPECT_EQ(CountReports(reports, "Sending generic state update"), 0);
    // The client still takes the state although it carries no script data.
    EXPECT_EQ(CountReports(reports, "Received state update for view ID"), 1);
}

}  // namespace
