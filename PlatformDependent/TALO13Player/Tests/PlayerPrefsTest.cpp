/*
 * Exercises the preference store through its public calls: values are set in memory, written out
 * as XML text, read back into a fresh store and compared. The tests work on stores and temporary
 * folders of their own, so no preference passes from one test to the next. A CapturedOutput stands
 * in front of the reads that print, both to keep the console quiet and to let the message be
 * checked. Later tests turn to saving under a kill, to files the reader must refuse, and to what a
 * refused call leaves behind.
 */
#include "PlatformDependent/TALO13Player/PlayerPrefs.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <koraopenapi/koraopenapi.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using TestSupport::readFile;
using TestSupport::TempDir;

TEST(PlayerPrefs, WritesIntsFloatsAndBase64StringsByteExactInKeyOrder) {
    PlayerPrefs prefs;
    prefs.TrySetString("name", "abc");
    prefs.TrySetInt("Screenmanager Resolution Width", 1280);
    prefs.TrySetFloat("volume", 0.75f);
    prefs.TrySetFloat("tiny", 1.0e-7f);
    prefs.TrySetFloat("big", 1234567.0f);
    prefs.TrySetInt("negative", -3);
    prefs.TrySetString("empty", "");
    TempDir dir;
    std::string path = dir.file("prefs.conf");
    ASSERT_TRUE(prefs.WriteFile(path));
    // Keys sort by byte value, so the capital "S" (0x53) comes before "b" (0x62) whatever the
    // order of the sets. Strings are stored as base64 ("abc" gives "YWJj"), and floats keep six
    // significant digits, so 1234567 is written as 1.23457e+06 and loses its last digit.
    EXPECT_EQ(readFile(path),
              "<orvex_prefs version_major=\"1\" version_minor=\"1\">\n"
              "\t<pref name=\"Screenmanager Resolution Width\" type=\"int\">1280</pref>\n"
              "\t<pref name=\"big\" type=\"float\">1.23457e+06</pref>\n"
              "\t<pref name=\"empty\" type=\"string\"></pref>\n"
              "\t<pref name=\"name\" type=\"string\">YWJj</pref>\n"
              "\t<pref name=\"negative\" type=\"int\">-3</pref>\n"
              "\t<pref name=\"tiny\" type=\"float\">1e-07</pref>\n"
              "\t<pref name=\"volume\" type=\"float\">0.75</pref>\n"
              "</orvex_prefs>");
    EXPECT_NE(::access(dir.file("prefs.conf.tmp").c_str(), F_OK), 0) << "the temporary file was left behind";
}

TEST(PlayerPrefs, KeysWithXmlCharactersReadBackAsTheyWereSet) {
    // "&amp;" and "&#x41;" are plain text here and must not come back as "&" and "A". XML turns a
    // raw tab or line break inside an attribute into a space, so those two survive only when
    // written as character references. The last key is UTF-8 with a two-byte letter.
    const std::string keys[] = {"quote\"d", "<tag>", "a & b", "&amp;", "&#x41;", "tab\there", "line\nbreak",
                                "apos'", "caf\xc3\xa9"};
    PlayerPrefs written;
    int number = 0;
    for (const std::string& key : keys) {
        // The keys get 1 to 9 in array order, and the loop after the read counts the same way, so
        // two keys that merged into one would show as a wrong number.
        written.TrySetInt(key, ++number);
    }
    written.TrySetString("<s>", "value with \"quotes\" & <tags>");
    written.TrySetString("empty", "");
    TempDir dir;
    std::string path = dir.file("prefs.conf");
    ASSERT_TRUE(written.WriteFile(path));

    PlayerPrefs read;
    TestSupport::CapturedOutput output;
    ASSERT_TRUE(read.ReadFile(path));
    number = 0;
    for (const std::string& key : keys) {
        EXPECT_EQ(read.GetInt(key, -1), ++number) << key;
    }
    EXPECT_EQ(read.GetString("<s>"), "value with \"quotes\" & <tags>");
    EXPECT_EQ(read.GetString("empty", "default"), "") << "an empty string is kept, not lost";
    // Comparing the whole text also catches an extra entry or a changed type, which the single
    // lookups above would miss.
    EXPECT_EQ(read.ToFileText(), written.ToFileText());
}

TEST(PlayerPrefs, ReadsTypesWithoutRegardToCaseAndSkipsWhatItCannotUse) {
    TempDir dir;
    // One file mixes usable and unusable entries. The "bool" entry and the one without a name are
    // passed over without failing the read, while an int or string with no text still counts as a
    // stored value.
    std::string path = dir.write("prefs.conf",
                                 "<orvex_prefs version_major=\"1\" version_minor=\"1\">\n"
                                 "<pref name=\"i\" type=\"INT\">42</pref>\n"
                                 "<pref name=\"f\" type=\"Float\">2.5</pref>\n"
                                 "<pref name=\"s\" type=\"string\">YWJj</pref>\n"
                                 "<pref name=\"noText\" type=\"int\"></pref>\n"
                                 "<pref name=\"noTextString\" type=\"string\"></pref>\n"
                                 "<pref name=\"odd\" type=\"bool\">1</pref>\n"
                                 "<pref type=\"int\">7</pref>\n"
                                 "<pref name=\"keep\" type=\"int\">9</pref>\n"
                                 "</orvex_prefs>");
    PlayerPrefs prefs;
    // Reading merges into the store: "keep" is in the file and goes from 1 to 9, while "other" is
    // not and stays 5.
    prefs.TrySetInt("keep", 1);
    prefs.TrySetInt("other", 5);
    TestSupport::CapturedOutput output;
    ASSERT_TRUE(prefs.ReadFile(path));
    EXPECT_NE(output.text().find("Loading in pref's!\n"), std::string::npos);
    EXPECT_EQ(prefs.GetInt("i"), 42);
    EXPECT_FLOAT_EQ(prefs.GetFloat("f"), 2.5f);
    EXPECT_EQ(prefs.GetString("s"), "abc");
    EXPECT_TRUE(prefs.HasKey("noText"));
    // The default of -1 differs from 0, so this tells an empty int stored as 0 from a key that was
    // dropped.
    EXPECT_EQ(prefs.GetInt("noText", -1), 0);
    EXPECT_TRUE(prefs.HasKey("noTextString"));
    EXPECT_EQ(prefs.GetString("noTextString", "default"), "");
    EXPECT_FALSE(prefs.HasKey("odd"));
    EXPECT_EQ(prefs.GetInt("keep"), 9);
    EXPECT_EQ(prefs.GetInt("other"), 5);
}

TEST(PlayerPrefs, AnUnversionedFileKeepsItsStringsAsTheyStand) {
    TempDir dir;
    // With major version 0 the text is taken literally; the same "YWJj" under major version 1
    // would be decoded to "abc".
    std::string path = dir.write("prefs.conf",
                                 "<orvex_prefs version_major=\"0\" version_minor=\"1\">"
                                 "<pref name=\"s\" type=\"string\">YWJj</pref></orvex_prefs>");
    PlayerPrefs prefs;
    TestSupport::CapturedOutput output;
    ASSERT_TRUE(prefs.ReadFile(path));
    EXPECT_EQ(prefs.GetString("s"), "YWJj");
}

TEST(PlayerPrefs, AMissingOrBrokenFileLeavesTheStoreAsItIs) {
    TempDir dir;
    // The three failures are a file that does not exist, one that stops inside a tag and one of
    // zero length. In each case the value set before the read must survive it.
    const std::string files[] = {dir.file("missing.conf"), dir.write("broken.conf", "<orvex_prefs><pref"),
                                 dir.write("empty.conf", "")};
    for (const std::string& path : files) {
        PlayerPrefs prefs;
        prefs.TrySetInt("kept", 3);
        TestSupport::CapturedOutput output;
        EXPECT_FALSE(prefs.ReadFile(path)) << path;
        EXPECT_EQ(prefs.GetInt("kept"), 3);
    }
}

TEST(PlayerPrefs, GettersConvertBetweenTypes) {
    PlayerPrefs prefs;
    prefs.TrySetFloat("float", 2.9f);
    prefs.TrySetFloat("negativeFloat", -2.9f);
    prefs.TrySetFloat("hugeFloat", 1e20f);
    prefs.TrySetFloat("half", 1.5f);
    prefs.TrySetString("text", "12abc");
    prefs.TrySetString("decimal", "2.25x");
    prefs.TrySetInt("int", 7);
    // Floats are cut towards zero, so -2.9 gives -2 and not -3. A value beyond the int range is
    // held at the limit; a bare cast of 1e20 to int would be undefined behaviour.
    EXPECT_EQ(prefs.GetInt("float"), 2);
    EXPECT_EQ(prefs.GetInt("negativeFloat"), -2);
    EXPECT_EQ(prefs.GetInt("hugeFloat"), 2147483647);
    // Text converts by its leading number, and whatever follows is ignored: "12abc" gives 12 and,
    // below, "2.25x" gives 2.25.
    EXPECT_EQ(prefs.GetInt("text"), 12);
    // A float asked for as a string has six decimals, unlike the shorter form used in the saved
    // file.
    EXPECT_EQ(prefs.GetString("half"), "1.500000");
    EXPECT_EQ(prefs.GetString("int"), "7");
    EXPECT_FLOAT_EQ(prefs.GetFloat("decimal"), 2.25f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("int"), 7.0f);
    EXPECT_EQ(prefs.GetInt("missing", 11), 11);
    EXPECT_EQ(prefs.GetString("missing", "x"), "x");
    // Setting a key under another type replaces the old value, so a key never holds an int and a
    // string side by side.
    prefs.TrySetString("int", "now text");
    EXPECT_EQ(prefs.GetString("int"), "now text");
}

TEST(PlayerPrefs, SyncReadsUntilSomethingChangedAndWritesFromThenOn) {
    TempDir dir;
    std::string path = dir.write("prefs.conf",
                                 "<orvex_prefs version_major=\"1\" version_minor=\"1\">"
                                 "<pref name=\"fromFile\" type=\"int\">1</pref></orvex_prefs>");
    PlayerPrefs prefs;
    TestSupport::CapturedOutput output;
    // Deleting from an empty store alters nothing and must not mark it as changed, or the Sync
    // below would overwrite the file instead of reading it.
    prefs.DeleteAll();
    prefs.DeleteKey("absent");
    EXPECT_FALSE(prefs.IsChanged());
    prefs.Sync(path);
    EXPECT_EQ(prefs.GetInt("fromFile"), 1);

    prefs.DeleteKey("fromFile");
    EXPECT_TRUE(prefs.IsChanged());
    prefs.Sync(path);
    EXPECT_EQ(readFile(path), "<orvex_prefs version_major=\"1\" version_minor=\"1\">\n</orvex_prefs>");
    // Nothing was set since the last write, yet Sync writes again: once changed, the store stays
    // the authority and outside edits to the file are lost.
    TestSupport::writeFile(path, "changed behind our back");
    prefs.Sync(path);
    EXPECT_EQ(readFile(path), "<orvex_prefs version_major=\"1\" version_minor=\"1\">\n</orvex_prefs>");
}

TEST(PlayerPrefs, AFileThatCannotBeWrittenIsSkipped) {
    PlayerPrefs prefs;
    prefs.TrySetInt("a", 1);
    TempDir dir;
    // WriteFile does not create missing parent folders; it answers false.
    EXPECT_FALSE(prefs.WriteFile(dir.file("no/such/folder/prefs.conf")));
}

TEST(PlayerPrefs, FileNameTrimsTheProductNameAndJoinsItsWords) {
    EXPECT_EQ(PlayerPrefs::FileName(" Tide Runner "), "Tide_Runner.conf");
    // Tabs are trimmed like spaces, and each inner space gives its own underscore, so two spaces
    // become two.
    EXPECT_EQ(PlayerPrefs::FileName("\tA  B\t"), "A__B.conf");
    EXPECT_EQ(PlayerPrefs::FileName("Plain"), "Plain.conf");
    // Whatever the data names, the file stays one name in the save folder.
    EXPECT_EQ(PlayerPrefs::FileName("../../../tmp/evil name"), "_________tmp_evil_name.conf");
    EXPECT_EQ(PlayerPrefs::FileName("/etc/passwd"), "_etc_passwd.conf");
    EXPECT_EQ(PlayerPrefs::FileName(".."), "__.conf");
    // The single dot in "1.2" stays, while the dots of ".." above turn into underscores.
    EXPECT_EQ(PlayerPrefs::FileName("v1.2 Deluxe"), "v1.2_Deluxe.conf");
}

TEST(PlayerPrefs, FilePathIsInTheTVSaveFolderWhichIsMadeWhenMissing) {
    TempDir dir;
    std::string folder = dir.file("save");
    ::setenv("KORA_SAVE_DIRECTORY", folder.c_str(), 1);
    ::unsetenv("DISPLAY");
    KORA_SYSTEM_CALLBACKS_T callbacks = {nullptr, nullptr, nullptr};
    // The elements of argv are char*, which a string literal cannot supply, hence the array.
    char program[] = "player";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(KORA_SYSTEM_Initialize(1, argv, &callbacks), 0);
    EXPECT_EQ(PlayerPrefs::FilePath(" My Game "), folder + "/My_Game.conf");
    struct stat info;
    // The test only names the folder and never makes it, so finding it here shows that it was
    // created on the way.
    EXPECT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    KORA_SYSTEM_Finalize();
    ::unsetenv("KORA_SAVE_DIRECTORY");
}

// A process killed while it saves leaves the previous file or the new one, whole.
TEST(PlayerPrefs, AKillDuringSaveLosesNothing) {
    // Both stores use the same 300 keys with different types, so a mixed file matches neither. The
    // strings make the first one about 8 MB in base64, which gives the kill a good chance of
    // landing inside a save.
    PlayerPrefs first;
    PlayerPrefs second;
    std::string filler(20000, 'x');
    for (int i = 0; i < 300; ++i) {
        first.TrySetString("key" + std::to_string(i), filler);
        second.TrySetInt("key" + std::to_string(i), i);
    }
    TempDir dir;
    std::string path = dir.file("prefs.conf");
    // A whole file must exist before the first child starts, since a child may be killed before it
    // completes any save.
    ASSERT_TRUE(first.WriteFile(path));
    for (int round = 0; round < 8; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must never leave this loop, or it would go on to run the rest of the tests
            // itself.
            for (;;) {
                second.WriteFile(path);
                first.WriteFile(path);
            }
        }
        // The wait grows from 20 ms to 69 ms over the rounds, so the kills fall at different
        // points of the save.
        usleep(static_cast<useconds_t>(20000 + round * 7000));
        kill(child, SIGKILL);
        // The child has to be gone before the file is read, and waiting also reaps it.
        waitpid(child, nullptr, 0);
        PlayerPrefs read;
        TestSupport::CapturedOutput output;
        ASSERT_TRUE(read.ReadFile(path)) << "round " << round;
        std::string text = read.ToFileText();
        EXPECT_TRUE(text == first.ToFileText() || text == second.ToFileText()) << "round " << round;
    }
}

TEST(PlayerPrefs, ADeeplyNestedFileIsRefusedAndKeptUntilTheGameWrites) {
    TempDir dir;
    std::string deep = "<orvex_prefs version_major=\"1\" version_minor=\"1\">";
    // None of these elements is closed either, so the message checked below matters: it shows that
    // the depth was the reason for the refusal.
    for (int i = 0; i < 100000; ++i) deep += "<pref>";
    const std::string path = dir.write("prefs.conf", deep);
    PlayerPrefs prefs;
    {
        TestSupport::CapturedOutput output;
        prefs.Sync(path);
        EXPECT_NE(output.text().find("nests deeper than"), std::string::npos);
    }
    EXPECT_FALSE(prefs.HasKey("pref"));
    // Had the refused read marked the store as changed, the next Sync would replace the file.
    EXPECT_FALSE(prefs.IsChanged());
    prefs.Sync(path);
    EXPECT_EQ(readFile(path), deep) << "the file is left for the game's first write";
    prefs.TrySetInt("level", 2);
    prefs.Sync(path);
    PlayerPrefs read;
    TestSupport::CapturedOutput output;
    ASSERT_TRUE(read.ReadFile(path));
    EXPECT_EQ(read.GetInt("level"), 2);
}

TEST(PlayerPrefs, OnlyTheFormatsOwnNestingIsRead) {
    // The second case holds things that look like nesting but are not: tags inside a comment, a
    // ">" inside a quoted name and an element that closes itself. The third puts an element inside
    // a pref, one level too many, and the whole file is refused.
    const struct {
        const char* text;
        bool read;
    } kCases[] = {
        {"<orvex_prefs><pref name=\"a\" type=\"int\">1</pref></orvex_prefs>", true},
        {"<?xml version=\"1.0\"?><!-- <x><y><z> --><orvex_prefs><pref name=\"a>b\" type=\"int\">1</pref>"
         "<pref name=\"c\" type=\"int\"/></orvex_prefs>", true},
        {"<orvex_prefs><pref name=\"a\" type=\"int\"><x>1</x></pref></orvex_prefs>", false},
    };
    TempDir dir;
    for (const auto& c : kCases) {
        PlayerPrefs prefs;
        TestSupport::CapturedOutput output;
        EXPECT_EQ(prefs.ReadFile(dir.write("prefs.conf", c.text)), c.read) << c.text;
    }
}

TEST(PlayerPrefs, OnlyARegularFileIsRead) {
    TempDir dir;
    const std::string folder = dir.file("prefs.conf");
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    const std::string fifo = dir.file("fifo.conf");
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // reader that did not check the file type first could hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    for (const std::string& path : {folder, fifo}) {
        PlayerPrefs prefs;
        prefs.TrySetInt("kept", 3);
        TestSupport::CapturedOutput output;
        EXPECT_FALSE(prefs.ReadFile(path)) << path;
        EXPECT_NE(output.text().find("is not a regular file"), std::string::npos) << path;
        EXPECT_EQ(prefs.GetInt("kept"), 3);
    }
}

TEST(PlayerPrefs, SavingDoesNotFollowAPlantedTemporaryFile) {
    TempDir dir;
    const std::string victim = dir.write("victim.txt", "precious");
    const std::string path = dir.file("prefs.conf");
    // The link sits at the name the save uses for its temporary file. Writing through it would
    // replace the text of victim.txt.
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
    PlayerPrefs prefs;
    prefs.TrySetInt("a", 1);
    ASSERT_TRUE(prefs.WriteFile(path));
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_EQ(readFile(path), prefs.ToFileText());
    struct stat info;
    // lstat looks at the link itself where stat would follow it, so a failure means that nothing
    // is left under the temporary name.
    EXPECT_NE(::lstat((path + ".tmp").c_str(), &info), 0);
}

TEST(PlayerPrefs, KeysWithANulByteAreRefused) {
    // The explicit length keeps all three bytes; without it the string would end at the NUL and
    // the key would be just "a".
    const std::string key("a\0b", 3);
    PlayerPrefs prefs;
    TestSupport::CapturedOutput output;
    EXPECT_FALSE(prefs.TrySetInt(key, 1));
    EXPECT_FALSE(prefs.TrySetFloat(key, 1.0f));
    EXPECT_FALSE(prefs.TrySetString(key, "x"));
    EXPECT_NE(output.text().find("holds a NUL byte"), std::string::npos);
    EXPECT_FALSE(prefs.HasKey(key));
    EXPECT_FALSE(prefs.IsChanged());
    // The part before the NUL is a valid key of its own and is still accepted after the refusals.
    EXPECT_TRUE(prefs.TrySetInt("a", 1));
}
