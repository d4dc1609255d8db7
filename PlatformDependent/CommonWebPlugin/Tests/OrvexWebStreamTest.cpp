/*
 * Runs whole streams with the test thread playing both the downloader and the main thread, while
 * the stream's own thread reads behind it. Bytes go in through FeedDownloadData, are cut into
 * chunks and reach the file stream; the tests then look at counters, progress and error text.
 * Results are looked at after WaitForCompletion, or after polling with Eventually where the
 * download is still open. Levels are counted on the test's side, by UpdateAllWebStreams or
 * WaitForCompletion, so bytes accepted alone do not make a level ready.
 */
#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "WebStreamWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<uint8_t> WebStreamPattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    // The division shifts the sequence every 509 bytes: byte 512 is seed + 1 where it would
    // otherwise be seed again.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 13 + i / 509);
    return bytes;
}

// Waits for the reading thread to get somewhere; a state never reached fails the test.
bool Eventually(const std::function<bool()>& reached) {
    // At most 1,000 polls, so a stuck thread fails the test instead of hanging it. The condition
    // runs many times and must change nothing.
    for (int i = 0; i < 1000 && !reached(); ++i) Thread::Sleep(0.01);
    return reached();
}

// A stream the test holds one reference to.
class HeldStream {
public:
    // A new stream counts no references, so it needs this one; giving it back in the destructor
    // destroys the stream, whose own destructor is private.
    HeldStream() : m_Stream(new OrvexWebStream("", 0)) { m_Stream->Retain(); }
    ~HeldStream() { m_Stream->Release(); }
    OrvexWebStream* operator->() const { return m_Stream; }

    // Sends the bytes from "from" up to but not including "to", so a later call can go on where
    // this one stopped.
    void Feed(const std::vector<uint8_t>& bytes, size_t from, size_t to, size_t piece, bool finished) {
        for (size_t at = from; at < to; at += piece) {
            m_Stream->FeedDownloadData(bytes.data() + at, std::min(piece, to - at), false);
        }
        // The end goes in as a call of its own without bytes, as a downloader may learn of it
        // after the last data.
        if (finished) m_Stream->FeedDownloadData(nullptr, 0, true);
    }

private:
    OrvexWebStream* m_Stream;
};

size_t HeaderSize(const std::vector<uint8_t>& container) {
    WebStreamHeader header;
    EXPECT_EQ(kWebStreamHeaderParsed, ParseWebStreamHeader(header, container.data(), container.data() + container.size()));
    return header.headerSize;
}

// A stored container of exactly size bytes holding one file.
std::vector<uint8_t> StoredContainerOfSize(size_t size) {
    WebStreamLayout layout;
    layout.compressed = false;
    // The container with an empty file measures header and directory, and the real file fills the
    // rest. This works because the sizes are stored in fixed-width fields; size must not be below
    // the probe's.
    std::vector<uint8_t> probe = WriteWebStream({{"level0", {}}}, layout);
    return WriteWebStream({{"level0", WebStreamPattern(size - probe.size(), 1)}}, layout);
}

}  // namespace

TEST(OrvexWebStream, DownloadIsCutIntoFullChunksAndTheLastIsTakenOnlyOnceFinished) {
    std::vector<uint8_t> container = StoredContainerOfSize(300000);
    const int headerSize = static_cast<int>(HeaderSize(container));
    HeldStream stream;
    // 1,000 does not divide 131,072: the 132nd piece gives 72 bytes to the first chunk and 928 to
    // the next.
    stream.Feed(container, 0, container.size(), 1000, false);
    // 131,072 + 131,072 bytes arrive in full chunks; the 37,856 left wait for the end.
    ASSERT_TRUE(Eventually([&] { return stream->GetBytesAccepted() == 2 * 131072 - headerSize; }));
    // Gives the reading thread time to take the short third chunk wrongly; the count must not
    // move.
    Thread::Sleep(0.2);
    EXPECT_EQ(2 * 131072 - headerSize, stream->GetBytesAccepted());
    EXPECT_FALSE(stream->IsDone());

    // The end must be announced before the wait, which joins a thread that is still expecting
    // data.
    stream->FeedDownloadData(nullptr, 0, true);
    stream->WaitForCompletion();
    EXPECT_EQ(300000 - headerSize, stream->GetBytesAccepted());
    EXPECT_TRUE(stream->IsDone());
    EXPECT_FALSE(stream->IsFailed()) << stream->GetError();
    EXPECT_EQ(1, stream->GetLevelsReady());
    EXPECT_EQ(1u, stream->GetFileStream()->GetEntries().size());
}

TEST(OrvexWebStream, LevelsBecomeReadyInOrderAsTheirDataArrives) {
    for (bool compressed : {false, true}) {
        WebStreamLayout layout;
        layout.compressed = compressed;
        // Running totals: level 0 needs the first file, level 1 needs both.
        layout.levelFileCounts = {1, 2};
        std::vector<uint8_t> container =
            WriteWebStream({{"level0", WebStreamPattern(150000, 2)}, {"level1", WebStreamPattern(200000, 3)}}, layout);
        HeldStream stream;
        if (!compressed) {
            // Exactly two chunks: all of level0 and part of level1, with no remainder held back.
            stream.Feed(container, 0, 262144, 4096, false);
            // The directory takes 34 bytes, so level0 ends at 150,034 in the data. One chunk
            // cannot pass 150,100, so this waits for the second.
            ASSERT_TRUE(Eventually([&] { return stream->GetBytesAccepted() > 150100; }));
            UpdateAllWebStreams();
            EXPECT_EQ(1, stream->GetLevelsReady());
            EXPECT_TRUE(stream->AreFirstLevelsReady());
            EXPECT_EQ(1.0f, stream->GetProgressForLevel(0));
            EXPECT_LT(stream->GetProgressForLevel(1), 1.0f);
            stream.Feed(container, 262144, container.size(), 4096, true);
        } else {
            stream.Feed(container, 0, container.size(), 777, true);
        }
        stream->WaitForCompletion();
        EXPECT_TRUE(stream->IsDone()) << compressed;
        EXPECT_FALSE(stream->IsFailed()) << stream->GetError();
        EXPECT_EQ(2, stream->GetLevelsReady()) << compressed;
        EXPECT_EQ(1.0f, stream->GetProgressForLevel(1));
        EXPECT_EQ(1.0f, stream->GetFirstLevelsProgress());
        EXPECT_EQ(2u, stream->GetFileStream()->GetEntries().size());
    }
}

TEST(OrvexWebStream, ProgressFollowsTheBytesAcceptedUntilTheLevelIsReady) {
    // The header is as long for any file size, so a small container can tell how large one with
    // 200,000 data bytes must be.
    const size_t headerSize = HeaderSize(StoredContainerOfSize(1000));
    std::vector<uint8_t> container = StoredContainerOfSize(headerSize + 200000);
    WebStreamHeader header;
    ASSERT_EQ(kWebStreamHeaderParsed, ParseWebStreamHeader(header, container.data(), container.data() + container.size()));
    // The progress below is a share of this end, so it is pinned first.
    ASSERT_EQ(200000u, header.levels[0].compressedEnd);

    HeldStream partial;
    // 50,000 of 200,000 bytes is 0.25. Ending the download here makes the short chunk count and
    // leaves the progress standing still.
    partial.Feed(container, 0, headerSize + 50000, 1000, true);
    partial->WaitForCompletion();
    EXPECT_FLOAT_EQ(0.25f, partial->GetProgressForLevel(0));
    EXPECT_EQ(0, partial->GetLevelsReady());
    EXPECT_EQ("Bad file length.", partial->GetError());

    HeldStream whole;
    whole.Feed(container, 0, container.size(), 1000, true);
    whole->WaitForCompletion();
    EXPECT_EQ(1.0f, whole->GetProgressForLevel(0));

    // Must exist before the call whose report it records. The container has one level, so index 1
    // is out of range and gives 0.
    ReportRecorder reports;
    EXPECT_EQ(0.0f, whole->GetProgressForLevel(1));
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("GetProgressForLevel level index is out of range", reports.messages()[0]);
}

TEST(OrvexWebStream, FailuresKeepTheirText) {
    {
        HeldStream stream;
        const std::vector<uint8_t> start = {'O', 'r', 'v', 'e', 'x'};
        stream.Feed(start, 0, start.size(), 5, true);
        stream->WaitForCompletion();
        EXPECT_TRUE(stream->IsFailed());
        EXPECT_EQ("Invalid Orvex Web File (Can't parse header).", stream->GetError());
    }
    {
        WebStreamLayout layout;
        std::vector<uint8_t> container = WriteWebStream({{"level0", WebStreamPattern(1000, 4)}}, layout);
        const size_t headerSize = HeaderSize(container);
        HeldStream stream;
        // Everything fits in one chunk, so what follows the header is a 5-byte piece, too short
        // for the LZMA header.
        stream.Feed(container, 0, headerSize + 5, 100, true);
        stream->WaitForCompletion();
        EXPECT_EQ("Invalid Orvex Web File (LZMA header to short, got 5, needed 13).", stream->GetError());
    }
}

// A version-1 container has no complete size; both kinds load with every level and file.
TEST(OrvexWebStream, VersionOneContainersLoad) {
    for (bool compressed : {false, true}) {
        WebStreamLayout layout;
        layout.compressed = compressed;
        layout.formatVersion = 1;
        layout.levelFileCounts = {1, 2};
        std::vector<uint8_t> container =
            WriteWebStream({{"level0", WebStreamPattern(150000, 7)}, {"level1", WebStreamPattern(90000, 8)}}, layout);
        HeldStream stream;
        stream.Feed(container, 0, container.size(), 4096, true);
        stream->WaitForCompletion();
        EXPECT_TRUE(stream->IsDone()) << compressed;
        EXPECT_FALSE(stream->IsFailed()) << compressed << " " << stream->GetError();
        // Zero means no size was given, so the expected size has to come from elsewhere.
        EXPECT_EQ(0u, stream->GetHeader().completeFileSize);
        EXPECT_EQ(2, stream->GetLevelsReady()) << compressed;
        ASSERT_NE(nullptr, stream->GetFileStream());
        EXPECT_EQ(2u, stream->GetFileStream()->GetEntries().size()) << compressed;
    }
}

TEST(OrvexWebStream, DataThatEndsShortOfItsSizeIsABadFileLength) {
    for (bool compressed : {false, true}) {
        WebStreamLayout layout;
        layout.compressed = compressed;
        std::vector<uint8_t> container = WriteWebStream({{"level0", WebStreamPattern(40000, 6)}}, layout);
        HeldStream stream;
        // The cut must leave the container header and the 13 LZMA header bytes whole, or a header
        // error would come in place of the length error.
        stream.Feed(container, 0, container.size() - 100, 1000, true);
        stream->WaitForCompletion();
        EXPECT_TRUE(stream->IsFailed()) << compressed;
        EXPECT_EQ("Bad file length.", stream->GetError()) << compressed;
        EXPECT_EQ(0, stream->GetLevelsReady());
    }
}

TEST(OrvexWebStream, StreamWhoseHeaderNeverArrivedStopsItsThreadWhenReleased) {
    OrvexWebStream* stream = new OrvexWebStream("", 0);
    stream->Retain();
    // Three bytes fill no chunk and the end is not announced, so the reading thread stays waiting.
    stream->FeedDownloadData(reinterpret_cast<const uint8_t*>("Orv"), 3, false);
    // -1 says the need is not known before the header is parsed, where 0 would read as nothing
    // needed.
    EXPECT_EQ(-1, stream->GetBytesNeededForFirstLevels());
    EXPECT_EQ(0.0f, stream->GetFirstLevelsProgress());
    // The last reference goes while the thread still waits, so destruction must stop it without an
    // end of download; otherwise the test would hang here.
    stream->Release();
}
