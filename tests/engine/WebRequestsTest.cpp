// Web requests against a small web server of the test's own on loopback.
#include "engine/platform/WebRequests.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

namespace {

// Runs the server on its own thread while the test thread sends and polls. Url depends on the port
// chosen in SetUp, so addresses from before a restart may no longer fit.
class WebServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"st":1})", "application/json");
        });
        // Joins the header and the body in one answer, so a single comparison shows that both
        // reached the server.
        _server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Kind") + ":" + req.body, "text/plain");
        });
        _server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Long enough to outlast the 0.3 s time limit used below and to be still unfinished
            // when a test polls at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        _server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("{}", "application/json");
        });
        _server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        _server.set_keep_alive_max_count(1);   // a stop need not wait for idle connections
        _port = _server.bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so it is already known here. The wait that
        // follows keeps a quick test from stopping a server that is not yet listening.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The stop makes the listening call return, which lets the join finish. A thread still
    // joinable when destroyed would end the program.
    void TearDown() override {
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

TEST_F(WebServerFixture, AnswersArriveWithTheirStatusAndBody) {
    // All three are sent before the first wait, so they can be under way together.
    auto ok = WebRequests::Send({.url = Url("/ok")});
    auto echo = WebRequests::Send({.method = "POST", .url = Url("/echo"), .headers = {{"X-Kind", "save"}}, .body = "abc"});
    auto broken = WebRequests::Send({.url = Url("/broken")});
    WebRequests::Wait(*ok);
    WebRequests::Wait(*echo);
    WebRequests::Wait(*broken);

    EXPECT_TRUE(ok->Succeeded());
    EXPECT_EQ(ok->Status(), 200);
    EXPECT_EQ(ok->Body(), R"({"st":1})");
    EXPECT_EQ(echo->Body(), "save:abc");
    // An error status is still a complete answer: the state is Done, and only Succeeded tells it
    // from a good one.
    EXPECT_EQ(broken->GetState(), WebRequest::State::Done);
    EXPECT_FALSE(broken->Succeeded());
    EXPECT_EQ(broken->Error(), "HTTP 500");
    EXPECT_EQ(WebRequests::Running(), 0);
}

TEST_F(WebServerFixture, FailuresAreToldApart) {
    auto slow = WebRequests::Send({.url = Url("/slow"), .timeoutSeconds = 0.3});
    auto big = WebRequests::Send({.url = Url("/big"), .maxResponseBytes = 1000});
    auto empty = WebRequests::Send({.url = ""});
    // Neither this request nor the empty one is waited for, so both must already have failed when
    // Send returns.
    auto file = WebRequests::Send({.url = "file:///etc/passwd"});
    WebRequests::Wait(*slow);
    WebRequests::Wait(*big);

    EXPECT_EQ(slow->GetState(), WebRequest::State::TimedOut);
    EXPECT_EQ(big->GetState(), WebRequest::State::Failed);
    EXPECT_EQ(big->Error(), "answer too long");
    // The answer has 5000 bytes against a limit of 1000, and no cut-off part of it is handed out.
    EXPECT_TRUE(big->Body().empty());
    // These never start.
    EXPECT_EQ(empty->GetState(), WebRequest::State::Failed);
    EXPECT_EQ(file->GetState(), WebRequest::State::Failed);
}

TEST_F(WebServerFixture, NoServerOnThePortFails) {
    // Kept aside because the later SetUp binds again and may get another port.
    const int port = _port;
    TearDown();   // nothing listens there any more
    auto refused = WebRequests::Send({.url = "http://127.0.0.1:" + std::to_string(port) + "/ok"});
    WebRequests::Wait(*refused);
    EXPECT_EQ(refused->GetState(), WebRequest::State::Failed);
    EXPECT_FALSE(refused->Error().empty());
    // Starts the server again because the fixture's own TearDown still follows, and joining a
    // thread that has already been joined throws.
    SetUp();
}

TEST_F(WebServerFixture, PollingNeverWaitsForTheAnswerAndAbortedOrDroppedRequestsEnd) {
    auto slow = WebRequests::Send({.url = Url("/slow")});
    WebRequests::Poll();
    EXPECT_FALSE(slow->IsDone());   // the frame goes on while the server thinks
    slow->Abort();
    // The state is read after a poll, and long before the server's 1.5 s are over, so the abort
    // does not wait for the answer.
    WebRequests::Poll();
    EXPECT_EQ(slow->GetState(), WebRequest::State::Aborted);

    // The returned handle is dropped at once. One poll must then be enough to take the request off
    // the running count.
    WebRequests::Send({.url = Url("/slow")});   // nobody keeps it
    WebRequests::Poll();
    EXPECT_EQ(WebRequests::Running(), 0);
}

}   // namespace
