/*
 * Drives web downloads, a direct fetch, log output and audio clips made from downloads through
 * managed script, against an HTTP server inside the test process. Most tests start a download,
 * wait for its end, read results or reports, and dispose it. The audio fixture builds on the
 * download fixture, adding WAV routes and an audio manager that must outlive the clips made with
 * it.
 */
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Export/Tests/LoopbackHttpServer.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Threads/Thread.h"

#include <audiokit_testing.h>

#include <cstdlib>
#include <memory>

namespace {

// Serves "/hello", which answers 11 bytes at once, and "/slow", which announces 100000 bytes but
// sends at most 200, one every 10 ms. A download of "/slow" is therefore still running when a test
// looks at it straight after the start.
class UtilsBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        unsetenv("ORVEX_PROXYSERVER");
        server.Route("/hello", [](const LoopbackHttpServer::Request&, int connection) {
            LoopbackHttpServer::Respond(connection, "200 OK", "hello world");
        });
        server.Route("/slow", [](const LoopbackHttpServer::Request&, int connection) {
            LoopbackHttpServer::Send(connection, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
            for (int i = 0; i < 200; ++i) {
                // MSG_NOSIGNAL turns a connection closed by the client into a failed send, which
                // ends the handler, instead of a signal that would kill the test process.
                if (send(connection, "x", 1, MSG_NOSIGNAL) <= 0) return;
                Thread::Sleep(0.01);
            }
        });
    }
    // Managed objects are passed as their own pointers and value types by address, which is why
    // the flags further down are given as &threeD.
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("WWWScripts", method), nullptr, arguments.empty() ? nullptr : arguments.data());
    }
    // Headers go with posts only.
    MonoObject* Start(const std::string& path, const std::vector<const char*>& headers) {
        ManagedOutcome outcome = Call(headers.empty() ? "Start" : "Post",
                                      {NewManagedString(server.Url(path)), StringVectorToManagedArray(headers)});
        EXPECT_FALSE(outcome.raised) << outcome.Exception();
        return outcome.result;
    }
    // Bounded: a download that has not ended after 10 s fails the test.
    void WaitFor(MonoObject* www) {
        // The loop makes at most 1000 rounds of 10 ms. The assertion after it leaves just this
        // helper, so the calling test carries on after a timeout, already marked as failed.
        for (int i = 0; i < 1000 && !ManagedBoolValue(Call("IsDone", {www}).result); ++i) Thread::Sleep(0.01);
        ASSERT_TRUE(ManagedBoolValue(Call("IsDone", {www}).result));
    }
    int Size(MonoObject* www) { return ManagedIntValue(Call("Size", {www}).result); }
    LoopbackHttpServer::Request OnlyRequest() {
        std::vector<LoopbackHttpServer::Request> requests = server.Requests();
        EXPECT_EQ(1u, requests.size());
        // The empty request stands in when none arrived, so the test fails on its expectations
        // rather than reading past the end of the vector.
        return requests.empty() ? LoopbackHttpServer::Request() : requests[0];
    }

    LoopbackHttpServer server;
};

}  // namespace

TEST_F(UtilsBindingTest, HeaderPairsSetTheLastValueAndAnOddNameIsDropped) {
    // The list is read as name and value in turn: A = 1, then A = 2, which replaces it, then B,
    // which has no partner and is dropped.
    MonoObject* www = Start("/hello", {"A", "1", "A", "2", "B"});
    WaitFor(www);
    EXPECT_EQ(11, Size(www));
    LoopbackHttpServer::Request request = OnlyRequest();
    // The body comes from the script's Post method, which Start picks because headers were given.
    EXPECT_EQ("hi", request.body);
    EXPECT_EQ("2", request.headers["A"]);
    EXPECT_EQ(0u, request.headers.count("B"));
    Call("Dispose", {www});
}

TEST_F(UtilsBindingTest, HeadersThatWouldSplitTheRequestAreRefusedAndTheRestSent) {
    ReportRecorder reports;
    // Four pairs: a line break in the value, a colon in the name, a line break in the name, and a
    // plain one. The first three are each reported and left out, while the request still goes out
    // with the fourth.
    MonoObject* www = Start("/hello", {"Injected", "1\r\nX-Evil: yes", "Bad:Name", "2", "Bad\nName", "3", "Good", "4"});
    WaitFor(www);
    LoopbackHttpServer::Request request = OnlyRequest();
    EXPECT_EQ("4", request.headers["Good"]);
    EXPECT_EQ(0u, request.headers.count("X-Evil"));
    EXPECT_EQ(0u, request.headers.count("Injected"));
    EXPECT_EQ(0u, request.headers.count("Bad"));
    ASSERT_EQ(3u, reports.messages().size());
    EXPECT_NE(std::string::npos, reports.messages()[0].find("\"Injected\"")) << reports.messages()[0];
    EXPECT_NE(std::string::npos, reports.messages()[1].find("\"Bad:Name\"")) << reports.messages()[1];
    Call("Dispose", {www});
}

TEST_F(UtilsBindingTest, AFailedDownloadHasNoSizeAndItsErrorIsLogged) {
    MonoObject* www = Start("/nothing", {});
    WaitFor(www);
    // Recording begins after the download has ended, so the single message expected below stems
    // from reading the results.
    ReportRecorder reports;
    EXPECT_EQ(0, Size(www));
    std::string error = ManagedText(Call("Error", {www}).result);
    EXPECT_FALSE(error.empty());
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("You are trying to load data from a www stream which had the following error when downloading.\n" + error,
              reports.messages()[0]);
    Call("Dispose", {www});
}

TEST_F(UtilsBindingTest, BytesBeforeTheEndAreAnEmptyArray) {
    MonoObject* www = Start("/slow", {});
    // No wait here, on purpose: the data is asked for while the download runs. The answer is an
    // empty array, not null, unlike that of a cached download.
    ManagedOutcome bytes = Call("Bytes", {www});
    ASSERT_FALSE(bytes.raised) << bytes.Exception();
    ASSERT_NE(nullptr, bytes.result);
    EXPECT_EQ(0, ManagedArrayLength(reinterpret_cast<MonoArray*>(bytes.result)));
    Call("Dispose", {www});
}

TEST_F(UtilsBindingTest, ADisposedDownloadRaises) {
    MonoObject* www = Start("/hello", {});
    Call("Dispose", {www});
    EXPECT_EQ("System.NullReferenceException: WWW class has already been disposed.", Call("Url", {www}).Exception());
    // Disposing twice is allowed; it is other use after disposal, such as reading the URL, that
    // raises.
    EXPECT_FALSE(Call("Dispose", {www}).raised);
}

TEST_F(UtilsBindingTest, CachedDownloadsHandOutNoData) {
    ManagedOutcome made = Call("Cached", {NewManagedString(server.Url("/hello"))});
    ASSERT_FALSE(made.raised) << made.Exception();
    ReportRecorder reports;
    ManagedOutcome bytes = Call("Bytes", {made.result});
    EXPECT_FALSE(bytes.raised) << bytes.Exception();
    EXPECT_EQ(nullptr, bytes.result);
    EXPECT_EQ(0, Size(made.result));
    // Reading the bytes and reading the size each report once, hence two equal messages. The extra
    // parentheses keep the macro from splitting its arguments at the comma.
    EXPECT_EQ((std::vector<std::string>(2, "WWWCached data can only be accessed using the assetBundle property!")),
              reports.messages());
    Call("Dispose", {made.result});
}

TEST_F(UtilsBindingTest, GetURLAnswersTheBodyAndLogWriterWritesPlainText) {
    ManagedOutcome body = Call("Fetch", {NewManagedString(server.Url("/hello"))});
    ASSERT_FALSE(body.raised) << body.Exception();
    EXPECT_EQ("hello world", ManagedText(body.result));
    ::testing::internal::CaptureStdout();
    // The "%s" must come out unchanged, which shows that the text is not taken as a format string.
    // The null text after it adds nothing to the output.
    Call("Log", {NewManagedString("plain 100%s")});
    Call("Log", {nullptr});
    EXPECT_EQ("plain 100%s", ::testing::internal::GetCapturedStdout());
}

namespace {

// Downloads of a small mono WAV, under a known extension and under none.
class WWWAudioClipTest : public UtilsBindingTest {
protected:
    void SetUp() override {
        UtilsBindingTest::SetUp();
        AudioKitTesting::ClearAll();
        AudioKitTesting::SetDevices(1, 0, FMOD_SPEAKERMODE_STEREO);
        audio.reset(new ScopedGlobalManager<AudioManager>(kAudioManager));
        (*audio)->WakeAfterLoad(0);
        // 200 bytes of 16-bit mono sound make 100 samples, the count the clip test expects.
        const std::vector<uint8_t> wav = AudioClip::WrapInWav(std::vector<uint8_t>(200, 0), 1, 8000, 16);
        const std::string body(wav.begin(), wav.end());
        for (const char* path : {"/sounds/tone.wav", "/sounds/tone.bin"}) {
            // The body is captured by value because the handler runs after SetUp has returned.
            server.Route(path, [body](const LoopbackHttpServer::Request&, int connection) {
                LoopbackHttpServer::Respond(connection, "200 OK", body);
            });
        }
    }
    void TearDown() override {
        // Clips go before the audio manager, while the system they were created under still
        // exists.
        for (Object* clip : clips) DestroyObjectImmediate(clip);
        audio.reset();
        AudioKitTesting::ClearAll();
        UtilsBindingTest::TearDown();
    }
    MonoObject* Finished(const char* path) {
        MonoObject* www = Start(path, {});
        WaitFor(www);
        return www;
    }
    // Notes every native object for destruction in TearDown, even one that is not an AudioClip and
    // so comes back as null.
    AudioClip* ClipOf(const ManagedOutcome& outcome) {
        EXPECT_FALSE(outcome.raised) << outcome.Exception();
        Object* native = outcome.result != nullptr ? ScriptingObjectToNative(outcome.result) : nullptr;
        if (native != nullptr) clips.push_back(native);
        return dynamic_cast<AudioClip*>(native);
    }

    std::unique_ptr<ScopedGlobalManager<AudioManager> > audio;
    std::vector<Object*> clips;
};

}  // namespace

TEST_F(WWWAudioClipTest, AClipOfADownloadTakesItsTypeFromTheExtensionAndNoneKnownGivesNull) {
    MonoObject* www = Finished("/sounds/tone.wav");
    MonoBoolean threeD = false;
    MonoBoolean stream = false;
    AudioClip* clip = ClipOf(Call("Clip", {www, &threeD, &stream}));
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(FMOD_SOUND_TYPE_WAV, clip->GetSoundType());
    EXPECT_FALSE(clip->Is3D());
    EXPECT_TRUE(clip->IsReadyToPlay());
    EXPECT_EQ(100u, clip->GetSampleCount());

    // Both routes serve the same bytes, so the extension alone decides between a clip and null
    // with a report.
    MonoObject* unknown = Finished("/sounds/tone.bin");
    ReportRecorder reports;
    EXPECT_EQ(nullptr, ClipOf(Call("Clip", {unknown, &threeD, &stream})));
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Unable to determine the audio type from the URL (" + server.Url("/sounds/tone.bin") +
                  ") . Please specify the type.",
              reports.messages()[0]);
    Call("Dispose", {www});
    Call("Dispose", {unknown});
}

TEST_F(WWWAudioClipTest, TheCompressedClipOfAFinishedDownloadIsNamedAfterTheLastPartOfThePath) {
    MonoObject* www = Finished("/sounds/tone.wav");
    AudioClip* clip = ClipOf(Call("Ogg", {www}));
    ASSERT_NE(nullptr, clip);
    EXPECT_STREQ("tone.wav", clip->GetName());
    EXPECT_EQ(AudioClip::kCompressedInMemory, clip->GetLoadType());
    // The type follows from the method called: the same WAV download that gave a WAV clip above is
    // labelled Ogg Vorbis here.
    EXPECT_EQ(FMOD_SOUND_TYPE_OGGVORBIS, clip->GetSoundType());
    EXPECT_NE(nullptr, clip->GetSound());
    Call("Dispose", {www});
}
