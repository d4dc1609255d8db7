#include "SoundFileJoiner.h"

#include "OggTone.h"
#include "TestSupport/ToneWav.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using KoraInternal::SoundFileJoiner;

namespace {

struct Joined {
    std::vector<std::string> files;
    std::vector<std::string> problems;
    bool partial = false;
};

// Hands the joiner `stream` in pieces of the given sizes (the rest in one last piece).
Joined join(const std::string& stream, const std::vector<size_t>& pieces) {
    SoundFileJoiner joiner;
    Joined joined;
    std::vector<std::vector<unsigned char> > files;
    size_t offset = 0;
    auto feed = [&](size_t length) {
        joiner.append(reinterpret_cast<const unsigned char*>(stream.data()) + offset, length, files, joined.problems);
        offset += length;
    };
    for (size_t piece : pieces) {
        feed(std::min(piece, stream.size() - offset));
    }
    if (offset < stream.size()) {
        feed(stream.size() - offset);
    }
    for (const auto& file : files) {
        joined.files.emplace_back(file.begin(), file.end());
    }
    joined.partial = joiner.holdsPartialFile();
    return joined;
}

std::vector<size_t> piecesOf(size_t size, size_t total) { return std::vector<size_t>(total / size + 1, size); }

}  // namespace

TEST(SoundFileJoiner, PutsWholeFilesBackTogetherFromTheirPieces) {
    const std::string wav = TestSupport::toneWavOfLength(5000);
    const std::string ogg = KoraTest::oggTone(1.0);
    ASSERT_GT(ogg.size(), 4096u * 2);
    struct Case {
        const char* name;
        std::string stream;
        std::vector<size_t> pieces;
        std::vector<std::string> files;
        bool partial;
    } cases[] = {
        // A looping sound as a channel is fed it: 4096 and 904 bytes, pass after pass.
        {"looping WAV", wav + wav, {4096, 904, 4096, 904}, {wav, wav}, false},
        {"WAV in one buffer", wav, {}, {wav}, false},
        {"two WAVs in one buffer", wav + wav, {}, {wav, wav}, false},
        {"first piece only", wav.substr(0, 4096), {}, {}, true},
        {"header cut in the first 12 bytes", wav.substr(0, 7), {3, 4}, {}, true},
        {"Ogg in 4096-byte pieces", ogg, piecesOf(4096, ogg.size()), {ogg}, false},
        {"looping Ogg", ogg + ogg, piecesOf(4096, ogg.size() * 2), {ogg, ogg}, false},
        {"Ogg without its last page", ogg.substr(0, ogg.size() - 10), {}, {}, true},
        {"bytes of no known kind", "not a sound at all", {}, {"not a sound at all"}, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        Joined joined = join(item.stream, item.pieces);
        ASSERT_EQ(joined.files.size(), item.files.size());
        for (size_t index = 0; index < item.files.size(); ++index) {
            EXPECT_TRUE(joined.files[index] == item.files[index]) << "file " << index;
        }
        EXPECT_EQ(joined.partial, item.partial);
        EXPECT_TRUE(joined.problems.empty());
    }
}

TEST(SoundFileJoiner, DropsBytesThatFollowAWholeFileAndStartNoFile) {
    const std::string wav = TestSupport::toneWavOfLength(1000);
    Joined joined = join(wav + "trailing bytes", {});
    ASSERT_EQ(joined.files.size(), 1u);
    EXPECT_TRUE(joined.files[0] == wav);
    EXPECT_FALSE(joined.partial);
    ASSERT_EQ(joined.problems.size(), 1u);
    EXPECT_NE(joined.problems[0].find("14 bytes"), std::string::npos) << joined.problems[0];
}

TEST(SoundFileJoiner, GivesAnUnfinishedFileAsFarAsItCame) {
    const std::string wav = TestSupport::toneWavOfLength(9000);
    SoundFileJoiner joiner;
    std::vector<std::vector<unsigned char> > files;
    std::vector<std::string> problems;
    joiner.append(reinterpret_cast<const unsigned char*>(wav.data()), 4096, files, problems);
    ASSERT_TRUE(joiner.holdsPartialFile());
    std::vector<unsigned char> partial = joiner.takePartialFile();
    EXPECT_EQ(partial.size(), 4096u);
    EXPECT_FALSE(joiner.holdsPartialFile());
    EXPECT_TRUE(files.empty());
}
