// The limiter of lines a remote system can cause: one line a peer and kind, the rest counted
// and told, a few new lines a kind a while, and a bounded table that forgets its oldest entry.

#include "External/netkit/LogLimiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace NetKit;

namespace {

// Puts n straight into the address value, so distinct n give distinct peers without parsing any
// text. The port is part of the peer, and port 0 serves below as the entry of a host as a whole.
SystemAddress Host(uint32_t n, uint16_t port = 7000) { return {0x0A000000u + n, port}; }

// Wraps the limiter so that a test can compare plain texts: each call starts with an empty line
// list and returns just the lines which that call produced. The default time is fixed at 5000, so
// notes without a time all fall at the same moment.
struct Limiter {
    explicit Limiter(size_t capacity = LogLimiter::kDefaultCapacity) : limiter(capacity) {}
    // What a line written now would put in the log.
    std::vector<std::string> Note(const SystemAddress& peer, const char* kind, uint64_t now = 5000,
                                  const std::string& text = "line") {
        std::vector<LogLimiter::Line> lines;
        limiter.Note(peer, kind, text, 0, now, lines);
        return Texts(lines);
    }
    std::vector<std::string> ForgetAll() {
        std::vector<LogLimiter::Line> lines;
        limiter.ForgetAll(lines);
        return Texts(lines);
    }
    std::vector<std::string> Forget(const SystemAddress& peer) {
        std::vector<LogLimiter::Line> lines;
        limiter.Forget(peer, lines);
        return Texts(lines);
    }
    static std::vector<std::string> Texts(const std::vector<LogLimiter::Line>& lines) {
        std::vector<std::string> texts;
        for (const LogLimiter::Line& line : lines) texts.push_back(line.text);
        return texts;
    }
    LogLimiter limiter;
};

using Lines = std::vector<std::string>;

// "state" is written four times at one moment, for Host(1), Host(1, 7001), Host(2) and Host(1)
// again. That is as many new lines as the limiter grants a kind at once, so one more "state" peer
// before the first Forget would make a later expectation fail.
TEST(LogLimiterTest, EachPeerAndKindLogsOnceAndItsRepeatsAreCountedAndToldWhenForgotten) {
    Limiter log;
    EXPECT_EQ(Lines{"line"}, log.Note(Host(1), "state"));
    EXPECT_EQ(Lines{}, log.Note(Host(1), "state"));
    EXPECT_EQ(Lines{}, log.Note(Host(1), "state"));
    EXPECT_EQ(Lines{"line"}, log.Note(Host(1), "call"));
    EXPECT_EQ(Lines{"line"}, log.Note(Host(1, 7001), "state")) << "another port is another peer";
    EXPECT_EQ(Lines{"line"}, log.Note(Host(2), "state"));
    EXPECT_EQ(2u, log.limiter.GetSuppressedCount(Host(1), "state"));
    EXPECT_EQ(0u, log.limiter.GetSuppressedCount(Host(1), "call"));

    // Only the kinds with repeats have something to tell; the other peers are untouched.
    EXPECT_EQ(Lines{"line (2 more like it suppressed)"}, log.Forget(Host(1)));
    // Forgetting Host(1) drops its "state" and "call" entries. The two left are Host(1, 7001) and
    // Host(2), both of kind "state".
    EXPECT_EQ(2u, log.limiter.GetEntryCount());
    EXPECT_EQ(Lines{"line"}, log.Note(Host(1), "state")) << "back after it was forgotten";
    EXPECT_EQ(Lines{}, log.Note(Host(2), "state"));
    // Three entries are left here, but only Host(2) has a repeat since its line, so the two
    // without one add nothing to the list.
    std::vector<LogLimiter::Line> all;
    log.limiter.ForgetAll(all);
    EXPECT_EQ(Lines{"line (1 more like it suppressed)"}, Limiter::Texts(all));
    EXPECT_EQ(0u, log.limiter.GetEntryCount());
}

TEST(LogLimiterTest, AnEntryLogsAgainAWhileAfterItsLastLineWithTheCount) {
    Limiter log;
    const uint64_t start = 5000;
    EXPECT_EQ(Lines{"first"}, log.Note(Host(1), "hello", start, "first"));
    // The repeats run up to start + 39,000, which has to stay below kRepeatAfterMs or one of them
    // would be written. The wait counts from the last written line, so a steady stream of repeats
    // does not push it back.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Lines{}, log.Note(Host(1), "hello", start + 1000 * i, "again"));
    const uint64_t later = start + LogLimiter::kRepeatAfterMs;
    // The line written after the wait carries the new text, not the first one, plus the 40
    // repeats. Writing it restarts the wait, so a note 1 ms later is silent again.
    EXPECT_EQ(Lines{"later (40 more like it suppressed)"}, log.Note(Host(1), "hello", later, "later"));
    EXPECT_EQ(Lines{}, log.Note(Host(1), "hello", later + 1));
    // A clock that steps back does not make it log.
    EXPECT_EQ(Lines{}, log.Note(Host(1), "hello", start));
}

// 5,000 addresses pass through 4,096 entries, so 904 entries have to make room during the loop.
// Neither the evictions nor the new entries may add lines beyond the allowance of the kind.
TEST(LogLimiterTest, AFloodFromEverNewAddressesLeavesAFewLinesAndEveryLineCounted) {
    constexpr size_t kCapacity = 4096;
    constexpr uint32_t kFlood = 5000;
    Limiter log(kCapacity);
    Lines written;
    for (uint32_t n = 0; n < kFlood; ++n) {
        const Lines lines = log.Note(Host(n), "oversized");
        written.insert(written.end(), lines.begin(), lines.end());
        ASSERT_LE(log.limiter.GetEntryCount(), kCapacity);
    }
    // The parentheses build a vector of kLinesPerKind copies of "line"; braces would be for
    // listing the elements themselves.
    EXPECT_EQ(Lines(LogLimiter::kLinesPerKind, "line"), written) << "no line when an entry makes room";
    EXPECT_EQ(Lines{"line"}, log.Note(Host(1), "call")) << "another kind has its own lines";

    // A new address after 5,000 others is counted apart, though not logged.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Lines{}, log.Note(Host(kFlood + 1), "oversized"));
    EXPECT_EQ(3u, log.limiter.GetSuppressedCount(Host(kFlood + 1), "oversized"));

    // Every line not written is told, once for the kind.
    const uint64_t untold = kFlood + 3 - LogLimiter::kLinesPerKind;
    EXPECT_EQ(
        Lines{std::to_string(untold) + " more lines of the kind \"oversized\" from other addresses were not logged"},
        log.ForgetAll());
}

TEST(LogLimiterTest, AKindLogsAgainAWhileLaterAndTellsWhatOtherAddressesLeftUntold) {
    Limiter log(16);
    const uint64_t start = 5000;
    // With 16 entries, hosts 0 to 83 are evicted and 84 to 99 stay. Hosts 0 to 3 were logged and
    // leave no count; hosts 4 to 83 leave one each, which makes 80.
    for (uint32_t n = 0; n < 100; ++n) log.Note(Host(n), "hello", start);
    EXPECT_EQ(80u, log.limiter.GetOtherAddressCount("hello"))
        << "the 84 entries that made room, four of them logged, left their counts to the kind";
    const uint64_t later = start + LogLimiter::kRepeatAfterMs;
    // The table is full, so Host(500) first pushes out Host(84), whose unwritten line raises the
    // count from 80 to 81. The summary of the kind comes before the new line.
    EXPECT_EQ((Lines{"81 more lines of the kind \"hello\" from other addresses were not logged", "line"}),
              log.Note(Host(500), "hello", later));
    // An address counted but never logged logs with its count when the kind may log again.
    EXPECT_EQ(Lines{"line (1 more like it suppressed)"}, log.Note(Host(99), "hello", later));
}

// Host(1, 0), Host(2) and hosts 3 to 8 fill the 8 entries exactly. The notes all carry the same
// time, so the order in which peers were last heard, not the clock, has to decide which entry goes
// first.
TEST(LogLimiterTest, AHostsOwnEntryOutlivesItsLinksAndAHeardPeerStays) {
    Limiter log(8);
    EXPECT_EQ(Lines{"line"}, log.Note(Host(1, 0), "join timeout"));
    EXPECT_EQ(Lines{}, log.Note(Host(1, 0), "join timeout"));
    EXPECT_EQ(Lines{}, log.Forget(Host(1, 7000))) << "a link that closes leaves its host's entry";
    EXPECT_EQ(1u, log.limiter.GetSuppressedCount(Host(1, 0), "join timeout"));
    EXPECT_EQ(Lines{"line"}, log.Note(Host(2), "call"));
    EXPECT_EQ(Lines{}, log.Note(Host(2), "call"));
    for (uint32_t n = 3; n < 3 + 6; ++n) log.Note(Host(n), "state");
    // This repeat raises the count to 2 and makes the entry the most recently heard. The seven new
    // hosts that follow then evict Host(2) and hosts 3 to 8, seven entries, and stop just short of
    // this one.
    log.Note(Host(1, 0), "join timeout");
    for (uint32_t n = 20; n < 27; ++n) log.Note(Host(n), "state");
    EXPECT_EQ(2u, log.limiter.GetSuppressedCount(Host(1, 0), "join timeout")) << "heard lately, so kept";
    EXPECT_EQ(0u, log.limiter.GetSuppressedCount(Host(2), "call")) << "not heard from, so gone";
    EXPECT_EQ(1u, log.limiter.GetOtherAddressCount("call")) << "and its count kept for the kind";
}

// Uses the form of Note that takes a function for the text, so that building a costly text is
// skipped for a repeat: ten notes call it once.
TEST(LogLimiterTest, TheTextIsMadeOnlyForALineWrittenAndItsControlBytesAreEscaped) {
    LogLimiter limiter;
    int made = 0;
    std::vector<LogLimiter::Line> lines;
    const auto note = [&] {
        limiter.Note(Host(1), "text", 0, 5000, lines, [&] {
            ++made;
            return std::string("Message from master server: hi\nError: forged\x1b[2J\r\n");
        });
    };
    for (int i = 0; i < 10; ++i) note();
    EXPECT_EQ(1, made);
    ASSERT_EQ(1u, lines.size());
    // One line feed at the very end is dropped, while the carriage return before it and the line
    // feed inside the text are written as escapes. Left raw, the inner one would start a log line
    // of its own that reads like a separate error.
    EXPECT_EQ("Message from master server: hi\\nError: forged\\x1b[2J\\r", lines[0].text);
}

}  // namespace
