#include "koraopenapi/KoraJournal.h"
#include "koraopenapi/koraopenapi.h"

#include "StandIn.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the callbacks saw, as text, with the thread they ran on.
std::vector<std::string> gStandInSeen;
std::vector<std::thread::id> gThreads;
bool gFinalizeOnMessage = false;

void see(const std::string& text) {
    gStandInSeen.push_back(text);
    gThreads.push_back(std::this_thread::get_id());
}

int standInOnMessage(KORA_MSG_TYPE_T type, unsigned int, unsigned char*, unsigned short) {
    see("system " + std::to_string(type));
    if (gFinalizeOnMessage) {
        KORA_SYSTEM_Finalize();
    }
    return 0;
}

int standInOnKey(unsigned int key, KORA_KEY_COND_T condition, KORA_ADDITIONAL_INPUT_INFO_T*) {
    see("key " + std::to_string(key) + " " + std::to_string(condition));
    return 1;
}

int standInOnPointer(int x, int y, unsigned int key, KORA_KEY_COND_T condition, KORA_ADDITIONAL_INPUT_INFO_T* info) {
    see("pointer " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(key) + " " +
        std::to_string(condition) + " info " + std::to_string(info->type) + " " + std::to_string(info->code) + " " +
        std::to_string(info->value) + " device " + std::to_string(info->deviceId));
    return 1;
}

void onSensor(KORA_MRCU_SENSOR_DATA_T sample) {
    std::string text = "sensor " + std::to_string(sample.deviceId) + " " + std::to_string(sample.type);
    for (int32_t word : sample.words) {
        text += " " + std::to_string(word);
    }
    see(text);
}

int onGamepad(KORA_GAMEPAD_EVENT_T* event) {
    see("gamepad " + std::to_string(event->type) + " " + std::to_string(event->code) + " " +
        std::to_string(event->value));
    return 0;
}

int32_t floatBits(float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

KORA_SYSTEM_CALLBACKS_T gStandInCallbacks = {standInOnMessage, standInOnKey, standInOnPointer};

class StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("DISPLAY");
        ::unsetenv("KORA_INPUT");
        ::unsetenv("KORA_CAPTURE");
        ::unsetenv("KORA_CAPTURE_EVERY");
        ::setenv("KORA_FRAME_RATE", "0", 1);
        KoraJournal::clear();
        KoraJournal::clearForcedResults();
        gStandInSeen.clear();
        gThreads.clear();
        gFinalizeOnMessage = false;
    }

    void TearDown() override {
        KoraJournal::clearForcedResults();
        KORA_SYSTEM_Finalize();
    }

    void initialize() { ASSERT_EQ(KORA_SYSTEM_Initialize(1, mArgv, &gStandInCallbacks), KORA_OK); }

    void runFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            gStandInSeen.push_back("-- frame " + std::to_string(frame));
            gThreads.push_back(std::this_thread::get_id());
            KORA_STANDIN_BeginFrame();
            KORA_STANDIN_EndFrame();
        }
    }

    TestSupport::TempDir mDir;
    char mProgram[8] = "program";
    char* mArgv[2] = {mProgram, nullptr};
};

}  // namespace

TEST_F(StandIn, IsHeadlessWithoutADisplayAndPointsEGLAtSurfaceless) {
    initialize();
    EXPECT_EQ(KORA_STANDIN_IsHeadless(), 1);
    ASSERT_NE(std::getenv("EGL_PLATFORM"), nullptr);
    EXPECT_STREQ(std::getenv("EGL_PLATFORM"), "surfaceless");
    KORA_DISPLAY_ID_T id = 99;
    EXPECT_EQ(KORA_SYSTEM_GetDisplayId(&id), KORA_OK);
    EXPECT_EQ(id, 0u);
}

TEST_F(StandIn, DeliversScriptEventsAtTheStartOfTheirFrameOnTheLoopThread) {
    ::setenv("KORA_INPUT",
             mDir.write("events.txt",
                        "2 system 3\n"
                        "0 pointer 640 360 272 0\n"
                        "1 wheel 1\n"
                        "1 key 412 0\n"
                        "1 nonsense\n")
                 .c_str(),
             1);
    initialize();
    runFrames(3);
    std::vector<std::string> expected = {
        // The select button comes as key input of remote 0's pointer.
        "-- frame 0", "pointer 640 360 272 0 info 1 0 0 device 1",
        // The wheel turns where the pointer last was, with a relative-axis wheel record.
        "-- frame 1", "pointer 640 360 0 4 info 2 8 1 device 1", "key 412 0",
        "-- frame 2", "system 3",
    };
    EXPECT_EQ(gStandInSeen, expected);
    for (std::thread::id thread : gThreads) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

TEST_F(StandIn, DeliversMotionSamplesOfRegisteredSensorsAndGamePadEvents) {
    ::setenv("KORA_INPUT",
             mDir.write("events.txt",
                        "0 pointer 10 20 0 6\n"
                        "0 sensor 1 gyro 0.5 -1 2\n"
                        "0 sensor 0 pointer 100 200\n"
                        "0 sensor 0 orientation 0 0 0 1\n"
                        "0 gamepad button 304 0\n"
                        "0 gamepad axis 2 -32767\n")
                 .c_str(),
             1);
    initialize();
    ASSERT_EQ(KORA_MRCU_RegisterSensorCallback(onSensor, KORA_MRCU_SENSOR_GYRO | KORA_MRCU_SENSOR_POINTER), KORA_OK);
    ASSERT_EQ(KORA_GAMEPAD_RegisterCallback(onGamepad, 0), KORA_OK);
    runFrames(1);
    std::vector<std::string> expected = {
        "-- frame 0",
        // A move is absolute input of remote 0's pointer.
        "pointer 10 20 0 6 info 3 0 0 device 1",
        // Remote 1's sensor; the floats travel as their bits.
        "sensor 4 2 " + std::to_string(floatBits(0.5f)) + " " + std::to_string(floatBits(-1.0f)) + " " +
            std::to_string(floatBits(2.0f)) + " 0",
        "sensor 2 1 100 200 0 0",
        // The orientation was not registered.
        "gamepad 1 304 0",
        "gamepad 3 2 -32767",
    };
    EXPECT_EQ(gStandInSeen, expected);
}

TEST_F(StandIn, StopsDeliveringWhenACallbackFinalizesTheApi) {
    ::setenv("KORA_INPUT", mDir.write("events.txt", "0 system 3\n0 key 1 0\n").c_str(), 1);
    gFinalizeOnMessage = true;
    initialize();
    KORA_STANDIN_BeginFrame();
    EXPECT_EQ(gStandInSeen, std::vector<std::string>{"system 3"});
}

TEST_F(StandIn, RunsWithoutEventsWhenTheScriptCannotBeRead) {
    ::setenv("KORA_INPUT", mDir.file("missing.txt").c_str(), 1);
    initialize();
    runFrames(2);
    EXPECT_EQ(gStandInSeen, (std::vector<std::string>{"-- frame 0", "-- frame 1"}));
}

TEST_F(StandIn, CapturesEveryNthFrameFromFrameZero) {
    TestSupport::HeadlessGLContext context(1, 64, 32);
    ASSERT_TRUE(context.valid()) << context.error();
    typedef void (*ClearColor)(float, float, float, float);
    typedef void (*Clear)(unsigned int);
    ClearColor clearColor = reinterpret_cast<ClearColor>(eglGetProcAddress("glClearColor"));
    Clear clear = reinterpret_cast<Clear>(eglGetProcAddress("glClear"));
    // A see-through clear: a capture shows what a screen would, opaque.
    clearColor(0.0f, 1.0f, 0.0f, 0.25f);
    clear(0x4000);

    std::string folder = mDir.file("captures/run");
    ::setenv("KORA_CAPTURE", folder.c_str(), 1);
    ::setenv("KORA_CAPTURE_EVERY", "2", 1);
    initialize();
    ASSERT_EQ(KORA_SYSTEM_SetResolution(64, 32), KORA_OK);
    runFrames(5);

    for (int frame = 0; frame < 5; ++frame) {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%06d.png", frame);
        std::FILE* file = std::fopen((folder + name).c_str(), "rb");
        EXPECT_EQ(file != nullptr, frame % 2 == 0) << name;
        if (file) {
            std::fclose(file);
        }
    }

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (folder + "/frame-000000.png").c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    ASSERT_EQ(rgba.size(), 64u * 32u * 4u);
    size_t seeThrough = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        seeThrough += rgba[i + 3] != 255 ? 1 : 0;
    }
    EXPECT_EQ(seeThrough, 0u);
    EXPECT_EQ(rgba[1], 255);
}

TEST_F(StandIn, JournalsCallsAndTakesForcedResults) {
    initialize();
    KoraJournal::forceResult("KORA_SYSTEM_SetResolution", 5);
    EXPECT_EQ(KORA_SYSTEM_SetResolution(1280, 720), 5);
    EXPECT_EQ(KORA_SYSTEM_SetCursorShape(9, 0, 0), KORA_OK);
    KORA_LOG_DBGPrint("%s: %d\n", "log", 4);

    std::vector<KoraJournal::Call> calls = KoraJournal::calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].function, "KORA_SYSTEM_Initialize");
    EXPECT_EQ(calls[1].function, "KORA_SYSTEM_SetResolution");
    EXPECT_EQ(calls[1].arguments, "1280, 720");
    EXPECT_EQ(calls[2].arguments, "9, 0, 0");
    EXPECT_FALSE(calls[2].glContextCurrent);
    EXPECT_EQ(calls[3].function, "KORA_LOG_DBGPrint");
    EXPECT_EQ(calls[3].arguments, "log: 4\n");
}

TEST_F(StandIn, RefusesBadArguments) {
    EXPECT_NE(KORA_SYSTEM_SetResolution(1280, 720), KORA_OK);  // before initialisation
    EXPECT_NE(KORA_SYSTEM_Initialize(1, mArgv, nullptr), KORA_OK);
    initialize();
    EXPECT_NE(KORA_SYSTEM_Initialize(1, mArgv, &gStandInCallbacks), KORA_OK);
    EXPECT_NE(KORA_SYSTEM_GetDisplayId(nullptr), KORA_OK);
    EXPECT_NE(KORA_SYSTEM_SetResolution(0, 720), KORA_OK);

    KORA_CUSTOM_CURSOR_T cursor = {};
    std::snprintf(cursor.path, sizeof(cursor.path), "%s", mDir.file("missing.png").c_str());
    EXPECT_NE(KORA_SYSTEM_SetCustomCursor(&cursor, 1), KORA_OK);
    std::snprintf(cursor.path, sizeof(cursor.path), "%s", mDir.write("cursor.png", "png").c_str());
    EXPECT_EQ(KORA_SYSTEM_SetCustomCursor(&cursor, 1), KORA_OK);
    std::memset(cursor.path, 'a', sizeof(cursor.path));
    EXPECT_NE(KORA_SYSTEM_SetCustomCursor(&cursor, 1), KORA_OK);
}


TEST_F(StandIn, AnswersThePlayersQuestionsFromTheEnvironment) {
    ::setenv("KORA_SAVE_DIRECTORY", mDir.file("save").c_str(), 1);
    ::setenv("KORA_LANGUAGE", "deu", 1);
    ::setenv("KORA_DEVICE_ID", "SET-42", 1);
    KORA_SYSTEM_CALLBACKS4_T callbacks = {standInOnMessage, standInOnKey, standInOnPointer, nullptr};
    ASSERT_EQ(KORA_SYSTEM_Initialize(1, mArgv, &callbacks), KORA_OK);
    char folder[KORA_SAVE_DIRECTORY_SIZE];
    ASSERT_EQ(KORA_SYSTEM_GetSaveDirectory(folder), KORA_OK);
    EXPECT_EQ(std::string(folder), mDir.file("save"));
    char language[KORA_LANGUAGE_SIZE];
    ASSERT_EQ(KORA_SYSTEM_GetLanguage(language), KORA_OK);
    EXPECT_STREQ(language, "deu");
    KORA_SYSTEM_INFO_T info;
    ASSERT_EQ(KORA_SYSTEM_GetSystemInfo(&info), KORA_OK);
    EXPECT_STREQ(info.identifier, "SET-42");
    EXPECT_NE(KORA_SYSTEM_GetSaveDirectory(nullptr), KORA_OK);
    ::unsetenv("KORA_SAVE_DIRECTORY");
    ::unsetenv("KORA_LANGUAGE");
    ::unsetenv("KORA_DEVICE_ID");
}

TEST_F(StandIn, NumbersOutOfRangeInTheEnvironmentAreReportedAndTakeTheDefault) {
    const struct {
        const char* text;
        long captureEvery;
        double frameRate;
    } cases[] = {
        {"99999999999999999999", 60, 60.0},
        {"-99999999999999999999", 60, 60.0},
        {"12x", 60, 60.0},
        {"30", 30, 30.0},
    };
    for (const auto& c : cases) {
        ::setenv("KORA_FRAME_RATE", c.text, 1);
        ::setenv("KORA_CAPTURE_EVERY", c.text, 1);
        TestSupport::CapturedOutput errors(2);
        const KoraInternal::Settings settings = KoraInternal::Settings::fromEnvironment();
        EXPECT_EQ(settings.captureEvery, c.captureEvery) << c.text;
        EXPECT_EQ(settings.frameRate, c.frameRate) << c.text;
        const bool refused = c.captureEvery != 30;
        EXPECT_EQ(refused, errors.text().find(std::string("KORA_FRAME_RATE=") + c.text + " is not a number") !=
                               std::string::npos)
            << c.text;
    }
}

TEST_F(StandIn, KeepsVolumesMuteAndThe3DMode) {
    initialize();
    KORA_STANDIN_SetMute(1);
    int muted = 0;
    ASSERT_EQ(KORA_SYSTEM_GetMute(&muted), KORA_OK);
    EXPECT_EQ(muted, 1);
    KORA_STANDIN_SetMute(0);
    signed char applied = 0;
    EXPECT_EQ(KORA_SYSTEM_SetVolume(0, 2, 0, 30, &applied), KORA_OK);
    EXPECT_EQ(applied, 30);
    signed char volume = 0;
    ASSERT_EQ(KORA_SYSTEM_GetVolume(2, &volume), KORA_OK);
    EXPECT_EQ(volume, 30);
    EXPECT_NE(KORA_SYSTEM_SetVolume(0, 2, 0, 101, &applied), KORA_OK);
    EXPECT_NE(KORA_SYSTEM_SetVolume(0, 4, 0, 10, &applied), KORA_OK);
    EXPECT_NE(KORA_SYSTEM_GetVolume(-1, &volume), KORA_OK);
    EXPECT_EQ(KORA_S3D_SetAllMode(1, 0), KORA_OK);
    EXPECT_EQ(KORA_STANDIN_S3DMode(), 1);
    EXPECT_NE(KORA_S3D_SetAllMode(2, 0), KORA_OK);
    EXPECT_EQ(KORA_STANDIN_S3DMode(), 1);
    EXPECT_EQ(KORA_S3D_SetAllMode(0, 0), KORA_OK);
    uint32_t pointer = 0;
    uint32_t sensor = 0;
    EXPECT_EQ(KORA_MRCU_GetDeviceID(1, &pointer, &sensor), KORA_OK);
    EXPECT_NE(pointer, sensor);
    EXPECT_NE(KORA_MRCU_GetDeviceID(2, &pointer, &sensor), KORA_OK);
    EXPECT_NE(KORA_MRCU_SetSensorDataInterval(5), KORA_OK);
    EXPECT_EQ(KORA_MRCU_SetSensorDataInterval(2), KORA_OK);
    EXPECT_EQ(KORA_SYSTEM_SetCursorPosition(100, 200), KORA_OK);
    std::vector<KoraJournal::Call> calls = KoraJournal::calls();
    EXPECT_EQ(calls.back().function, "KORA_SYSTEM_SetCursorPosition");
    EXPECT_EQ(calls.back().arguments, "100, 200");
}
