#pragma once
// Web requests without blocking the frame: each request is a transfer of one shared libcurl
// multi handle, moved on by Poll() once a frame on the main thread (the main loop does it). The
// caller keeps the WebRequest and reads it once IsDone(); a request nobody holds any more is
// dropped at the next poll. Time-outs run on a steady clock, so a slow frame or simulated time
// never stretches them.
//
//   auto req = WebRequests::Send({.url = base + "/ntpjson/"});
//   ... each frame: if (req->IsDone()) { if (req->Succeeded()) Read(req->Body()); }
//
// Tools with no frame loop wait with WebRequests::Wait(*req).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct WebRequestOptions {
    std::string method = "GET";   // GET, POST, PUT, DELETE
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;                                    // sent for POST / PUT
    double timeoutSeconds = 10.0;                        // the whole transfer, connect included
    std::size_t maxResponseBytes = 4u * 1024u * 1024u;   // a longer answer fails the request
};

class WebRequest {
public:
    enum class State {
        Running,
        Done,       // an HTTP answer arrived (any status: read Status())
        Failed,     // no answer: no route, refused, TLS, a malformed URL, an answer over the limit
        TimedOut,   // no whole answer within the time-out
        Aborted,    // Abort() was called
    };

    State GetState() const { return _state; }
    bool IsDone() const { return _state != State::Running; }
    // An answer with a status from 200 to 299.
    bool Succeeded() const { return _state == State::Done && _status >= 200 && _status < 300; }
    long Status() const { return _status; }
    const std::string& Body() const { return _body; }
    // What went wrong, for the log: the transport error, or "HTTP <status>".
    std::string Error() const;
    const std::string& Url() const { return _url; }
    // Stops the transfer; a finished request stays as it is.
    void Abort();

private:
    friend class WebRequests;
    std::string _url;
    State _state = State::Running;
    long _status = 0;
    std::string _body;
    std::string _error;
    bool _abortAsked = false;
};

class WebRequests {
public:
    // Starts a request; it fails at once (State::Failed) when the URL is empty or not http(s).
    static std::shared_ptr<WebRequest> Send(const WebRequestOptions& options);
    // Moves every running transfer on without waiting; finishes those that ended.
    static void Poll();
    // Polls, sleeping on the sockets, until the request is done (tools and tests).
    static void Wait(WebRequest& request);
    // How many transfers are running.
    static int Running();
};
