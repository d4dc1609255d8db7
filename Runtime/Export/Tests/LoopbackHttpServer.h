/*
 * Serves canned answers to a client under test from a background thread that lives as long as the
 * object. The thread accepts a connection, reads the request in full, records it, looks up a
 * handler by path and closes the connection when the handler returns. Routes and recorded requests
 * are shared with the test's thread under one mutex, and an atomic flag tells the thread to end.
 * Tests add their routes before the client asks for them, since an unknown path gets a 404.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for download tests: one connection at a time, one
// request per connection. A request whose target is an absolute URL is answered as a
// proxy would, and counted as proxied.
class LoopbackHttpServer {
public:
    // The target is what the request line held, the path what routes are matched against: they
    // differ only for absolute URLs.
    struct Request {
        std::string method;
        std::string target;
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
    };
    // Writes the whole response on the connection; returns when done.
    typedef std::function<void(const Request&, int connection)> Handler;

    LoopbackHttpServer() {
        m_Listener = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, so servers can run side by side; getsockname
        // then tells which it was.
        address.sin_port = 0;
        bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        listen(m_Listener, 8);
        // Started last, when the socket already listens. A client that connects before the first
        // accept waits in the backlog.
        m_Thread = std::thread([this]() { Serve(); });
    }

    // The thread is joined before the socket is closed, as it still polls it. An idle thread sees
    // the flag within about 20 ms; a running handler has to return first.
    ~LoopbackHttpServer() {
        m_Stop = true;
        m_Thread.join();
        close(m_Listener);
    }

    // Can be called while the server runs; a second handler for the same path replaces the first.
    void Route(const std::string& path, Handler handler) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Routes[path] = handler;
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_Port); }

    // Returns a copy, so the caller can walk it while the thread goes on recording.
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests;
    }
    int Count(const std::string& path) {
        int count = 0;
        for (const Request& request : Requests()) {
            count += request.path == path;
        }
        return count;
    }

    // send may take only part of the text, so it repeats from where it stopped. MSG_NOSIGNAL turns
    // a connection closed by the client into an error return instead of a SIGPIPE that would end
    // the test program.
    static void Send(int connection, const std::string& text) {
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<size_t>(n);
        }
    }
    // Lines in extraHeaders must each end in CR LF, because the blank line that closes the headers
    // follows directly.
    static void Respond(int connection, const std::string& status, const std::string& body,
                        const std::string& extraHeaders = "") {
        Send(connection, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
    }

private:
    void Serve() {
        while (!m_Stop) {
            pollfd descriptor = {m_Listener, POLLIN, 0};
            // The timeout brings the loop back to m_Stop; a plain accept would block for good
            // without a client.
            if (poll(&descriptor, 1, 20) <= 0) {
                continue;
            }
            const int connection = accept(m_Listener, nullptr, nullptr);
            if (connection < 0) {
                continue;
            }
            Request request;
            if (ReadRequest(connection, request)) {
                // Copied out so that it runs without the lock; a handler that calls Requests or
                // Route would otherwise deadlock.
                Handler handler;
                {
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    // Recorded before the answer goes out, so a client that has its response finds
                    // the request counted.
                    m_Requests.push_back(request);
                    auto found = m_Routes.find(request.path);
                    if (found != m_Routes.end()) {
                        handler = found->second;
                    }
                }
                if (handler) {
                    handler(request, connection);
                } else {
                    Respond(connection, "404 Not Found", "no such page");
                }
            }
            close(connection);
        }
    }

    // False means the client closed or failed before the request was complete; it is then neither
    // recorded nor answered.
    static bool ReadRequest(int connection, Request& request) {
        std::string data;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        while (headerEnd == std::string::npos) {
            const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                return false;
            }
            data.append(buffer, static_cast<size_t>(n));
            // Searches all the data so far, because the blank line may be split between two reads.
            headerEnd = data.find("\r\n\r\n");
        }
        const size_t lineEnd = data.find("\r\n");
        const std::string line = data.substr(0, lineEnd);
        const size_t firstSpace = line.find(' ');
        const size_t secondSpace = line.find(' ', firstSpace + 1);
        request.method = line.substr(0, firstSpace);
        request.target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.path = request.target;
        if (request.path.compare(0, 7, "http://") == 0) {
            const size_t slash = request.path.find('/', 7);
            request.path = slash == std::string::npos ? "/" : request.path.substr(slash);
        }
        size_t position = lineEnd + 2;
        while (position < headerEnd) {
            const size_t end = data.find("\r\n", position);
            const std::string header = data.substr(position, end - position);
            const size_t colon = header.find(':');
            if (colon != std::string::npos) {
                request.headers[header.substr(0, colon)] = header.substr(colon + 2);
            }
            position = end + 2;
        }
        // The last read may have gone beyond the headers, so what follows the blank line is
        // already the start of the body.
        request.body = data.substr(headerEnd + 4);
        auto length = request.headers.find("Content-Length");
        const size_t bodyLength = length != request.headers.end() ? std::stoul(length->second) : 0;
        while (request.body.size() < bodyLength) {
            const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                return false;
            }
            request.body.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    // Guards m_Routes and m_Requests.
    std::mutex m_Mutex;
    std::map<std::string, Handler> m_Routes;
    std::vector<Request> m_Requests;
};
