#pragma once
// A collector of analytics batches for tests: a small HTTP/1.1 server on 127.0.0.1, on a port the system
// picks, answering each POST as the test scripted (a status, a closed connection, a slow answer). It keeps
// every request it read, and the ids of the events it acknowledged (a 2xx it wrote out in full).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/json/Json.h"
#include "platform/services/AnalyticsUpload.h"

namespace engine::test {

class TestCollector {
public:
    struct Answer {
        int status = 200;          // 0: close the connection without answering
        int delayMs = 0;           // before the answer
        std::string extraHeaders;  // "Name: value\r\n" lines
    };
    struct Request {
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;                            // as received (gzip)
        std::vector<std::string> Lines() const {
            std::vector<std::string> lines;
            std::istringstream in(Gunzip(body));
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            return lines;
        }
    };

    TestCollector() {
        mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(mListen, 16);
        socklen_t size = sizeof address;
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &size);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Serve(); });
    }
    ~TestCollector() {
        mStop = true;
        ::shutdown(mListen, SHUT_RDWR);
        ::close(mListen);
        mThread.join();
        for (std::thread& t : mConnections) t.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/events"; }
    int Port() const { return mPort; }
    // The answers to the next requests, in order; after them, 200.
    void Script(std::vector<Answer> answers) {
        std::lock_guard lock(mLock);
        mScript.assign(answers.begin(), answers.end());
    }
    std::vector<Request> Requests() {
        std::lock_guard lock(mLock);
        return mRequests;
    }
    // Ids of the events in batches answered 2xx, with how often each came.
    std::map<std::string, int> Acknowledged() {
        std::lock_guard lock(mLock);
        return mAcknowledged;
    }

private:
    void Serve() {
        while (!mStop) {
            const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (mStop) return;
                continue;
            }
            // Each connection on its own thread, so a slow answer holds up no other.
            mConnections.emplace_back([this, fd] {
                Handle(fd);
                ::close(fd);
            });
        }
    }

    void Handle(int fd) {
        std::string data;
        char chunk[4096];
        std::size_t headerEnd = std::string::npos;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return;
            data.append(chunk, std::size_t(n));
        }
        Request request;
        std::istringstream head(data.substr(0, headerEnd));
        std::string line;
        std::getline(head, line);  // the request line
        while (std::getline(head, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
        }
        const std::size_t length =
            std::stoul(request.headers.count("content-length") ? request.headers["content-length"] : "0");
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < length) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return;
            request.body.append(chunk, std::size_t(n));
        }
        Answer answer;
        {
            std::lock_guard lock(mLock);
            mRequests.push_back(request);
            if (!mScript.empty()) {
                answer = mScript.front();
                mScript.pop_front();
            }
        }
        if (answer.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        if (answer.status == 0) return;
        const std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " Scripted\r\n" +
                                  answer.extraHeaders + "Content-Length: 0\r\nConnection: close\r\n\r\n";
        const bool written = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) == ssize_t(reply.size());
        if (written && answer.status >= 200 && answer.status < 300) {
            std::lock_guard lock(mLock);
            for (const std::string& l : request.Lines()) ++mAcknowledged[JsonNode::Parse(l)["id"].AsString()];
        }
    }

    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop = false;
    std::thread mThread;
    std::vector<std::thread> mConnections;  // the server thread's own
    std::mutex mLock;
    std::deque<Answer> mScript;
    std::vector<Request> mRequests;
    std::map<std::string, int> mAcknowledged;
};

}  // namespace engine::test
