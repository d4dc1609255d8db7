#pragma once

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

// The player program copied into a folder of its own (it finds its data folder beside its
// own file), run headless and unpaced with an event script.
class PlayerProgram {
public:
    explicit PlayerProgram(const std::string& program = ORVEX_PLAYER_PROGRAM) {
        m_Program = m_Dir.file("OrvexPlayer");
        std::string copy = "cp '" + program + "' '" + m_Program + "'";
        EXPECT_EQ(0, std::system(copy.c_str()));
        m_Dir.write("events.txt", "2 key 106 0\n5 system 3\n");
    }

    const TestSupport::TempDir& dir() const { return m_Dir; }
    // The sample data: global managers, a small level and the scripts' assemblies in "Managed/".
    void MakeDataFolder(const std::string& folder, bool withAssemblies = true) {
        std::string copy = "mkdir -p '" + m_Dir.file(folder) + "' && cp '" SAMPLE_DATA_DIR "/mainData' '" SAMPLE_DATA_DIR
                           "/orvex default resources' '" + m_Dir.file(folder) + "/'";
        if (withAssemblies) copy += " && cp -r '" SAMPLE_DATA_DIR "/Managed' '" + m_Dir.file(folder) + "/'";
        EXPECT_EQ(0, std::system(copy.c_str()));
    }

    // The exit status; the console output is kept in output().
    int Run(const std::string& arguments, const std::string& environment = "") {
        // The managed collector scans native stacks: frames moved to the heap would hide its
        // references.
        std::string command = "cd '" + m_Dir.path() +
                              "' && env -u DISPLAY KORA_FRAME_RATE=0 KORA_INPUT=events.txt KORA_SAVE_DIRECTORY=save "
                              "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_stack_use_after_return=0\" " +
                              environment + " ./OrvexPlayer " + arguments + " > console.txt 2>&1";
        int status = std::system(command.c_str());
        m_Output = TestSupport::readFile(m_Dir.file("console.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }
    const std::string& output() const { return m_Output; }

private:
    TestSupport::TempDir m_Dir;
    std::string m_Program;
    std::string m_Output;
};
