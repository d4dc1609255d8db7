#include "Runtime/Export/WWWCurl.h"
#include "Runtime/Export/Tests/LoopbackHttpServer.h"
#include "Runtime/Threads/Thread.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The request with its creator's reference, released at the end of the test.
struct Download {
    WWW* www;
    explicit Download(const std::string& url, const std::string& post = std::string(),
                      const WWW::Headers& headers = WWW::Headers(), bool isPost = false)
        : www(WWW::Create(url.c_str(), isPost ? post.data() : nullptr, isPost ? static_cast<int>(post.size()) : -1,
                          headers, false, 0)) {
        www->Retain();
    }
    ~Download() { www->Release(); }
    WWWCurl& curl() { return *static_cast<WWWCurl*>(www); }
    std::string Body() {
        const unsigned char* data = www->GetData();
        return data != nullptr ? std::string(reinterpret_cast<const char*>(data), www->GetSize()) : std::string();
    }
};

class WWWCurlTest : public testing::Test {
protected:
    void SetUp() override {
        unsetenv("ORVEX_PROXYSERVER");
        server.Route("/hello", [](const LoopbackHttpServer::Request&, int connection) {
            LoopbackHttpServer::Respond(connection, "200 OK", "hello world");
        });
        server.Route("/echo", [](const LoopbackHttpServer::Request& request, int connection) {
            LoopbackHttpServer::Respond(connection, "200 OK", request.method + ":" + request.body);
        });
        server.Route("/moved", [this](const LoopbackHttpServer::Request&, int connection) {
            LoopbackHttpServer::Respond(connection, "302 Found", "", "Location: " + server.Url("/hello") + "\r\n");
        });
        server.Route("/moved-to-missing", [this](const LoopbackHttpServer::Request&, int connection) {
            LoopbackHttpServer::Respond(connection, "302 Found", "", "Location: " + server.Url("/nothing") + "\r\n");
        });
        server.Route("/moved-to-file", [](const LoopbackHttpServer::Request&, int connection) {
            LoopbackHttpServer::Respond(connection, "302 Found", "", "Location: file:///etc/passwd\r\n");
        });
        server.Route("/loop", [this](const LoopbackHttpServer::Request&, int connection) {
            LoopbackHttpServer::Respond(connection, "302 Found", "", "Location: " + server.Url("/loop") + "\r\n");
        });
        server.Route("/slow", [](const LoopbackHttpServer::Request&, int connection) {
            LoopbackHttpServer::Send(connection, "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n");
            const std::string chunk(1024, 'x');
            for (int i = 0; i < 500; ++i) {
                if (send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) {
                    return;
                }
                Thread::Sleep(0.01);
            }
        });
    }
    void TearDown() override { unsetenv("ORVEX_PROXYSERVER"); }

    LoopbackHttpServer server;
};

TEST_F(WWWCurlTest, GetReturnsTheBodyAndHeaders) {
    Download download(server.Url("/hello"));
    EXPECT_EQ(download.Body(), "hello world");
    EXPECT_TRUE(download.www->IsDone());
    EXPECT_EQ(download.www->GetError(), "");
    EXPECT_EQ(download.www->GetProgress(), 1.0f);
    EXPECT_EQ(download.www->GetResponseHeaders().compare(0, 15, "HTTP/1.1 200 OK"), 0);
    const LoopbackHttpServer::Request request = server.Requests().back();
    EXPECT_EQ(request.headers.at("User-Agent").compare(0, 20, "OrvexPlayer/3.5.5f2 "), 0);
}

TEST_F(WWWCurlTest, PostSendsItsBodyWithItsOwnContentLength) {
    WWW::Headers headers = {{"Content-Length", "999"}, {"X-Game", "tidewell"}};
    Download download(server.Url("/echo"), "score=12", headers, true);
    EXPECT_EQ(download.Body(), "POST:score=12");
    const LoopbackHttpServer::Request request = server.Requests().back();
    EXPECT_EQ(request.headers.at("Content-Length"), "8");
    EXPECT_EQ(request.headers.at("X-Game"), "tidewell");
}

TEST_F(WWWCurlTest, StatusOf400OrMoreIsTheError) {
    Download download(server.Url("/nothing"));
    download.www->WaitUntilDone();
    EXPECT_EQ(download.www->GetError(), "404 Not Found");
    EXPECT_FALSE(download.www->IsReadyForDataAccess());
}

TEST_F(WWWCurlTest, RedirectIsFollowedAndOnlyTheFirstStatusCounts) {
    Download moved(server.Url("/moved"));
    EXPECT_EQ(moved.Body(), "hello world");
    EXPECT_EQ(moved.www->GetError(), "");
    EXPECT_EQ(moved.www->GetResponseHeaders().compare(0, 18, "HTTP/1.1 302 Found"), 0);

    Download missing(server.Url("/moved-to-missing"));
    missing.www->WaitUntilDone();
    EXPECT_EQ(missing.www->GetError(), "");
    EXPECT_EQ(server.Count("/nothing"), 1);
}

TEST_F(WWWCurlTest, RedirectsToOtherProtocolsAndEndlessRedirectsFail) {
    Download file(server.Url("/moved-to-file"));
    file.www->WaitUntilDone();
    EXPECT_NE(file.www->GetError(), "");
    EXPECT_EQ(file.Body().find("root:"), std::string::npos);

    Download loop(server.Url("/loop"));
    loop.www->WaitUntilDone();
    EXPECT_NE(loop.www->GetError(), "");
    EXPECT_LE(server.Count("/loop"), WWWCurl::kMaximumRedirects + 1);
}

TEST_F(WWWCurlTest, BodyWithoutALengthGrowsTheBufferAsItArrives) {
    // HTTP/1.0 without a length: the body runs to the end of the connection.
    server.Route("/unannounced", [](const LoopbackHttpServer::Request&, int connection) {
        LoopbackHttpServer::Send(connection, "HTTP/1.0 200 OK\r\n\r\n" + std::string(300000, 'b'));
    });
    Download download(server.Url("/unannounced"));
    EXPECT_EQ(download.Body(), std::string(300000, 'b'));
}

// An announced length far beyond what comes must not reserve it: the short body arrives and
// the transfer ends as an incomplete one.
TEST_F(WWWCurlTest, HugeAnnouncedLengthIsNotReservedUpFront) {
    server.Route("/overstated", [](const LoopbackHttpServer::Request&, int connection) {
        LoopbackHttpServer::Send(connection, "HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\n\r\nshort body");
    });
    Download download(server.Url("/overstated"));
    download.www->WaitUntilDone();
    EXPECT_EQ(download.www->GetPartialSize(), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(download.www->GetPartialData()), 10), "short body");
    EXPECT_NE(download.www->GetError(), "");
}

TEST_F(WWWCurlTest, ProxyFromTheEnvironmentIsUsed) {
    setenv("ORVEX_PROXYSERVER", ("http://" + server.Address()).c_str(), 1);
    Download download("http://downloads.invalid/hello");
    EXPECT_EQ(download.Body(), "hello world");
    const LoopbackHttpServer::Request request = server.Requests().back();
    EXPECT_EQ(request.target, "http://downloads.invalid/hello");
}

TEST_F(WWWCurlTest, ProxyCredentialsAreMaskedForTheConsole) {
    struct Case {
        const char* proxy;
        const char* shown;
    };
    const Case cases[] = {
        {"http://user:secret@proxy:3128", "http://***@proxy:3128"},
        {"user:secret@proxy:3128", "***@proxy:3128"},
        {"http://proxy:3128", "http://proxy:3128"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WWWCurl::MaskProxyCredentials(c.proxy), c.shown);
    }
}

TEST_F(WWWCurlTest, CancelStopsARunningTransfer) {
    Download download(server.Url("/slow"));
    while (download.www->GetPartialSize() == 0) {
        Thread::Sleep(0.01);
    }
    download.www->Cancel();
    download.www->WaitUntilDone();
    EXPECT_EQ(download.www->GetError(), "WWW request was cancelled");
    EXPECT_LT(download.www->GetPartialSize(), 500u * 1024u);
}

TEST_F(WWWCurlTest, CancellingAFinishedDownloadOnlyChangesItsError) {
    Download download(server.Url("/hello"));
    EXPECT_EQ(download.Body(), "hello world");
    download.www->Cancel();
    EXPECT_EQ(download.www->GetError(), "WWW request was cancelled");
    EXPECT_EQ(download.www->GetPartialSize(), 11u);
}

TEST_F(WWWCurlTest, DestroyingARunningDownloadAbortsIt) {
    WWW* www = WWW::Create(server.Url("/slow").c_str(), nullptr, -1, WWW::Headers(), false, 0);
    www->Retain();
    while (www->GetPartialSize() == 0) {
        Thread::Sleep(0.01);
    }
    www->Release();
    SUCCEED();
}

TEST_F(WWWCurlTest, MalformedRequestsAreRefusedAtCreation) {
    const char post[] = "x";
    struct Case {
        const void* post;
        int length;
        WWW::Headers headers;
        const char* error;
    };
    const Case cases[] = {
        {nullptr, 5, {}, "Internal error when creating request. Post data is NULL but length is larger than 0"},
        {nullptr, -1, {{"X-A", "1"}}, "Error when creating request. GET request with custom headers is not supported."},
        {post, 0, {}, "Error when creating request. POST request with a zero-sized post buffer is not supported."},
    };
    for (const Case& c : cases) {
        WWW* www = WWW::Create(server.Url("/hello").c_str(), c.post, c.length, c.headers, false, 0);
        www->Retain();
        EXPECT_TRUE(www->IsDone());
        EXPECT_EQ(www->GetProgress(), 1.0f);
        EXPECT_EQ(www->GetError(), c.error);
        EXPECT_EQ(static_cast<WWWCurl*>(www)->GetTransferResult(), -1);
        www->Release();
    }
    EXPECT_EQ(server.Count("/hello"), 0);
}

TEST_F(WWWCurlTest, LocalFileUrlIsReadableBeforeItIsDone) {
    char path[] = "/tmp/www-file-XXXXXX";
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(write(descriptor, "local bytes", 11), 11);
    close(descriptor);
    Download download(std::string("file://") + path);
    EXPECT_TRUE(download.www->IsReadyForDataAccess());
    EXPECT_EQ(download.Body(), "local bytes");
    remove(path);
}

// A raw listener on 127.0.0.1 that tells whether anything connected to it.
class RawListener {
public:
    RawListener() {
        m_Socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        listen(m_Socket, 4);
    }
    ~RawListener() { close(m_Socket); }
    int Port() const { return m_Port; }
    // Takes a waiting connection, if any arrives within the wait, and returns what it sent.
    bool Accept(int waitMilliseconds, std::string& received) {
        pollfd descriptor = {m_Socket, POLLIN, 0};
        if (poll(&descriptor, 1, waitMilliseconds) <= 0) {
            return false;
        }
        const int connection = accept(m_Socket, nullptr, nullptr);
        if (connection < 0) {
            return false;
        }
        char buffer[256];
        pollfd incoming = {connection, POLLIN, 0};
        if (poll(&incoming, 1, 1000) > 0) {
            const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
            received.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
        }
        close(connection);
        return true;
    }

private:
    int m_Socket = -1;
    int m_Port = 0;
};

TEST_F(WWWCurlTest, SchemesOtherThanHttpAndFileAreRefusedBeforeConnecting) {
    const char* const schemes[] = {"gopher://127.0.0.1:%d/_SECRET%%0D%%0A", "dict://127.0.0.1:%d/d:SECRET",
                                   "telnet://127.0.0.1:%d/", "smtp://127.0.0.1:%d/", "ftp://127.0.0.1:%d/"};
    for (const char* scheme : schemes) {
        RawListener listener;
        char url[128];
        std::snprintf(url, sizeof(url), scheme, listener.Port());
        Download download(url);
        std::string received;
        bool reached = false;
        // The listener answers nothing: a download that got through waits until cancelled.
        for (int i = 0; i < 200 && !download.www->IsDone() && !reached; ++i) {
            reached = listener.Accept(50, received);
        }
        if (!download.www->IsDone()) {
            download.www->Cancel();
        }
        download.www->WaitUntilDone();
        EXPECT_FALSE(reached) << url << " sent: " << received;
        EXPECT_NE(download.www->GetError().find("not supported"), std::string::npos)
            << url << ": " << download.www->GetError();
        EXPECT_EQ(download.curl().GetTransferResult(), 1) << url;
        EXPECT_FALSE(download.www->IsReadyForDataAccess());
    }
}

TEST_F(WWWCurlTest, UnfinishedNetworkDownloadIsNotReadyForDataAccess) {
    Download download(server.Url("/slow"));
    EXPECT_FALSE(download.www->IsReadyForDataAccess());
    download.www->Cancel();
}

}  // namespace

// Unpaced frames end once every download alive is done: one the server still holds keeps the
// answer false, and a destroyed one is no longer asked.
TEST_F(WWWCurlTest, AllDoneAsksEveryDownloadAliveAndForgetsDestroyedOnes) {
    std::atomic<bool> answer(false);
    server.Route("/held", [&answer](const LoopbackHttpServer::Request&, int connection) {
        while (!answer.load()) {
            Thread::Sleep(0.001);
        }
        LoopbackHttpServer::Respond(connection, "200 OK", "late");
    });
    EXPECT_TRUE(WWW::AreAllDone());
    auto finished = std::make_unique<Download>(server.Url("/hello"));
    finished->www->WaitUntilDone();
    EXPECT_TRUE(WWW::AreAllDone());
    {
        Download held(server.Url("/held"));
        EXPECT_FALSE(WWW::AreAllDone());
        answer = true;
        EXPECT_EQ(held.Body(), "late");
        EXPECT_TRUE(WWW::AreAllDone());
    }
    finished.reset();
    EXPECT_TRUE(WWW::AreAllDone());
}

// A frame wait gives up on a download that outlasts its limit alone: a later download is still
// waited for, and the one given up on no longer holds a wait.
TEST_F(WWWCurlTest, AFrameWaitGivesUpOnAHeldDownloadAloneAndStillWaitsForTheOthers) {
    LoopbackHttpServer holding;
    std::atomic<bool> answer(false);
    holding.Route("/held", [&answer](const LoopbackHttpServer::Request&, int connection) {
        while (!answer.load()) {
            Thread::Sleep(0.001);
        }
        LoopbackHttpServer::Respond(connection, "200 OK", "late");
    });
    server.Route("/later", [](const LoopbackHttpServer::Request&, int connection) {
        Thread::Sleep(0.2);
        LoopbackHttpServer::Respond(connection, "200 OK", "later");
    });
    Download held(holding.Url("/held"));
    WWW::WaitForAll(3600.0, [] { return true; });
    EXPECT_FALSE(WWW::AreAllDone());
    TestSupport::CapturedOutput output;
    WWW::WaitForAll(0.05, nullptr);
    EXPECT_FALSE(held.www->IsDone());
    EXPECT_TRUE(WWW::AreAllDone());
    {
        Download later(server.Url("/later"));
        WWW::WaitForAll(3600.0, nullptr);
        EXPECT_TRUE(later.www->IsDone());
        EXPECT_EQ(later.Body(), "later");
    }
    const std::string report = "The download of " + holding.Url("/held") + " is still running after 0.05 s";
    const size_t at = output.text().find(report);
    EXPECT_NE(std::string::npos, at) << output.text();
    EXPECT_EQ(std::string::npos, output.text().find(report, at + 1)) << output.text();
    answer = true;
    EXPECT_EQ(held.Body(), "late");
}
