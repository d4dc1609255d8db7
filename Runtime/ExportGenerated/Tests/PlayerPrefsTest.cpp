#include "PlatformDependent/TALO13Player/PlayerPrefs.h"
#include "PlatformDependent/TALO13Player/TALOPlatformServices.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include <TestSupport/TempDir.h>
#include <koraopenapi/koraopenapi.h>

#include <dirent.h>

#include <cstdlib>

using TestSupport::TempDir;
using TestSupport::readFile;

namespace {

class PlayerPrefsBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        InstallTALOPlatformServices();
    }
    void TearDown() override {
        SetPlatformServices(nullptr);
        BindingTest::TearDown();
    }
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("PrefsScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
    std::string Text(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = Call(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }
    std::string Read(const char* key) { return Text("Read", {NewManagedString(key)}); }
    float ReadFloat(const char* key) {
        ManagedOutcome outcome = Call("ReadFloat", {NewManagedString(key)});
        EXPECT_FALSE(outcome.raised) << outcome.Exception();
        return outcome.raised ? 0.0f : *static_cast<float*>(mono_object_unbox(outcome.result));
    }
};

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(folder + "/" + name);
        }
        ::closedir(dir);
    }
    return names;
}

}  // namespace

TEST_F(PlayerPrefsBindingTest, SaveReadsTheFileUntilAChangeAndWritesItFromThenOn) {
    // The process's store as a player starts with it: empty and unchanged, whatever the tests
    // before this one set.
    PlayerPrefs::Get() = PlayerPrefs();
    TempDir dir;
    std::string folder = dir.file("save");
    ::setenv("KORA_SAVE_DIRECTORY", folder.c_str(), 1);
    ::unsetenv("DISPLAY");
    KORA_SYSTEM_CALLBACKS_T callbacks = {nullptr, nullptr, nullptr};
    char program[] = "player";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(0, KORA_SYSTEM_Initialize(1, argv, &callbacks));

    ASSERT_FALSE(PlayerPrefs::Get().IsChanged());
    ::testing::internal::CaptureStdout();
    Call("Save");
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStdout().find("Loading in pref's!\n"));
    EXPECT_TRUE(FilesIn(folder).empty());

    int value = 41;
    Call("SetInt", {NewManagedString("saved"), &value});
    ::testing::internal::CaptureStdout();
    Call("Save");
    EXPECT_EQ(std::string::npos, ::testing::internal::GetCapturedStdout().find("Loading in pref's!"));
    std::vector<std::string> files = FilesIn(folder);
    ASSERT_EQ(1u, files.size());
    EXPECT_NE(std::string::npos, readFile(files[0]).find("saved")) << readFile(files[0]);

    KORA_SYSTEM_Finalize();
    ::unsetenv("KORA_SAVE_DIRECTORY");
    PlayerPrefs::Get().DeleteAll();
}

TEST_F(PlayerPrefsBindingTest, GettersConvertTheStoredType) {
    Call("SetString", {NewManagedString("text"), NewManagedString("3.7")});
    float stored = 2.9f;
    Call("SetFloat", {NewManagedString("float"), &stored});
    int whole = 5;
    Call("SetInt", {NewManagedString("int"), &whole});
    EXPECT_EQ("3 3.7 True", Read("text"));
    EXPECT_FLOAT_EQ(3.7f, ReadFloat("text"));
    EXPECT_EQ("2 2.900000 True", Read("float"));
    EXPECT_FLOAT_EQ(2.9f, ReadFloat("float"));
    EXPECT_EQ("5 5 True", Read("int"));
    EXPECT_FLOAT_EQ(5.0f, ReadFloat("int"));
    EXPECT_EQ("-9 none False", Read("missing"));
    EXPECT_FLOAT_EQ(-9.0f, ReadFloat("missing"));

    Call("Delete", {NewManagedString("missing")});
    EXPECT_EQ("3 3.7 True", Read("text"));
    EXPECT_EQ("2 2.900000 True", Read("float"));
    Call("Delete", {NewManagedString("text")});
    EXPECT_EQ("-9 none False", Read("text"));
    PlayerPrefs::Get().DeleteAll();
}

TEST_F(PlayerPrefsBindingTest, DeviceAnswersOfTheTV) {
    int processors = 0;
    for (size_t at = 0; (at = readFile("/proc/cpuinfo").find("\nprocessor", at)) != std::string::npos; ++at) {
        ++processors;
    }
    if (readFile("/proc/cpuinfo").compare(0, 9, "processor") == 0) ++processors;
    EXPECT_EQ("R27 VX " + std::to_string(processors) + " 1 True False", Text("Device"));
}

TEST_F(PlayerPrefsBindingTest, RenderTextureFormatsOutsideTheTableAreNotSupported) {
    for (int format : {-1, 11, 1000}) {
        ManagedOutcome outcome = Call("RenderTextureFormat", {&format});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        EXPECT_FALSE(ManagedBoolValue(outcome.result)) << format;
    }
}
