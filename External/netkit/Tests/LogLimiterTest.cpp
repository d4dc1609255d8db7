// The limiter of lines a remote system can cause: one line a peer and kind, the rest counted
// and told, and a bounded table that forgets its oldest entry rather than merging new ones.

#include "External/netkit/LogLimiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace NetKit;

namespace {

SystemAddress Host(uint32_t n, uint16_t port = 7000) { return {0x0A000000u + n, port}; }

struct Limiter {
    explicit Limiter(size_t capacity = LogLimiter::kDefaultCapacity) : limiter(capacity) {}
    // What a line written now would put in the log.
    std::vector<std::string> Note(const SystemAddress& peer, const std::string& kind, uint64_t now = 5000,
                                  const std::string& text = "line") {
        std::vector<LogLimiter::Line> lines;
        limiter.Note(peer, kind, text, 0, now, lines);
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
    EXPECT_EQ(2u, log.limiter.GetEntryCount());
    EXPECT_EQ(Lines{"line"}, log.Note(Host(1), "state")) << "back after it was forgotten";
    EXPECT_EQ(Lines{}, log.Note(Host(2), "state"));
    std::vector<LogLimiter::Line> all;
    log.limiter.ForgetAll(all);
    EXPECT_EQ(Lines{"line (1 more like it suppressed)"}, Limiter::Texts(all));
    EXPECT_EQ(0u, log.limiter.GetEntryCount());
}

TEST(LogLimiterTest, AnEntryLogsAgainAWhileAfterItsLastLineWithTheCount) {
    Limiter log;
    const uint64_t start = 5000;
    EXPECT_EQ(Lines{"first"}, log.Note(Host(1), "hello", start, "first"));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Lines{}, log.Note(Host(1), "hello", start + 1000 * i, "again"));
    const uint64_t later = start + LogLimiter::kRepeatAfterMs;
    EXPECT_EQ(Lines{"later (40 more like it suppressed)"}, log.Note(Host(1), "hello", later, "later"));
    EXPECT_EQ(Lines{}, log.Note(Host(1), "hello", later + 1));
    // A clock that steps back does not make it log.
    EXPECT_EQ(Lines{}, log.Note(Host(1), "hello", start));
}

TEST(LogLimiterTest, ANewAddressAfterThousandsOfOthersIsCountedApartAndTheTableStaysBounded) {
    constexpr size_t kCapacity = 4096;
    Limiter log(kCapacity);
    // The oldest entry has repeats: making room tells them, with its own last line.
    EXPECT_EQ(Lines{"first host"}, log.Note(Host(0), "call", 5000, "first host"));
    EXPECT_EQ(Lines{}, log.Note(Host(0), "call"));
    std::vector<std::string> told;
    for (uint32_t n = 1; n <= 5000; ++n) {
        const Lines lines = log.Note(Host(n), "call");
        ASSERT_FALSE(lines.empty()) << n;
        EXPECT_EQ("line", lines.back()) << n;
        told.insert(told.end(), lines.begin(), lines.end() - 1);
        ASSERT_LE(log.limiter.GetEntryCount(), kCapacity);
    }
    EXPECT_EQ(Lines{"first host (1 more like it suppressed)"}, told);
    EXPECT_EQ(kCapacity, log.limiter.GetEntryCount());

    // Two more addresses: each logs its first line and counts its own repeats.
    for (const SystemAddress& peer : {Host(6001), Host(6002)}) {
        EXPECT_EQ(Lines{"line"}, log.Note(peer, "call"));
    }
    for (int i = 0; i < 3; ++i) log.Note(Host(6001), "call");
    log.Note(Host(6002), "call");
    EXPECT_EQ(3u, log.limiter.GetSuppressedCount(Host(6001), "call"));
    EXPECT_EQ(1u, log.limiter.GetSuppressedCount(Host(6002), "call"));
    // Heard lately, an old peer stays while the ones not heard from give way.
    log.Note(Host(4000), "call");
    for (uint32_t n = 7000; n < 7000 + kCapacity - 10; ++n) log.Note(Host(n), "call");
    EXPECT_EQ(1u, log.limiter.GetSuppressedCount(Host(4000), "call"));
    EXPECT_EQ(3u, log.limiter.GetSuppressedCount(Host(6001), "call"));
    EXPECT_EQ(Lines{"line"}, log.Note(Host(3000), "call")) << "forgotten, so heard again";
}

}  // namespace
