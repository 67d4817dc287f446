/*
 * Runs HTTP requests side by side on one shared libcurl multi handle. Send() builds a Transfer
 * around a new WebRequest and adds it to the handle; Poll() drives all transfers and writes each
 * outcome into the request the caller holds. Both the caller and the Transfer own the request,
 * which is how Poll() notices that a caller has let go. Progress and state changes of started
 * requests come from Poll() alone, so one that is not polled stays running. Nothing is locked, so
 * the calls belong on one thread.
 */
#include "engine/platform/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>

namespace {

// One running request: the easy handle and what it owns until it ends.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    // libcurl keeps a pointer to this list rather than a copy, so it is freed only after the easy
    // handle is gone.
    curl_slist* headers = nullptr;
    std::string upload;   // libcurl reads the body from here while the transfer runs
    std::string received;
    std::size_t maxBytes = 0;
    bool overLimit = false;
};

struct Multi {
    CURLM* handle = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    Multi() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        handle = curl_multi_init();
    }
    ~Multi() {
        // The easy handles have to leave the multi handle before it is cleaned up.
        for (auto& t : transfers) Release(*t);
        curl_multi_cleanup(handle);
        curl_global_cleanup();
    }
    void Release(Transfer& t) const {
        if (t.easy) {
            curl_multi_remove_handle(handle, t.easy);
            curl_easy_cleanup(t.easy);
        }
        curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
    }
};

Multi& TheMulti() {
    static Multi multi;
    return multi;
}

size_t Receive(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The chunk is refused before it is stored: with a limit of 262144 and 260000 bytes held, 4000
    // more end the transfer. An answer of exactly the limit passes.
    if (t->received.size() + bytes > t->maxBytes) {
        t->overLimit = true;
        return 0;   // libcurl ends the transfer with a write error
    }
    t->received.append(data, bytes);
    return bytes;
}

bool IsWebUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}   // namespace

std::string WebRequest::Error() const {
    if (_state == State::Done && !Succeeded()) return "HTTP " + std::to_string(_status);
    return _error;
}

void WebRequest::Abort() {
    // This leaves the state at Running; IsDone() turns true at the next WebRequests::Poll().
    if (_state == State::Running) _abortAsked = true;
}

std::shared_ptr<WebRequest> WebRequests::Send(const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>();
    request->_url = options.url;
    if (!IsWebUrl(options.url)) {
        request->_state = WebRequest::State::Failed;
        request->_error = options.url.empty() ? "no address" : "not a web address";
        return request;
    }
    Multi& multi = TheMulti();
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBytes = options.maxResponseBytes;
    t->upload = options.body;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its time-outs, which would reach the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000.0));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000.0));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (options.method == "POST" || options.method == "PUT") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes. They stay in place because the Transfer lives on the
        // heap and only the pointer to it moves into the list.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->upload.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->upload.size()));
    }
    // PUT is set up as a POST with a body and then renamed here; DELETE only gets its name, so
    // options.body is not sent with it.
    if (options.method != "GET" && options.method != "POST")
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, options.method.c_str());
    for (const auto& [name, value] : options.headers)
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_multi_add_handle(multi.handle, e);
    multi.transfers.push_back(std::move(t));
    return request;
}

void WebRequests::Poll() {
    Multi& multi = TheMulti();
    if (multi.transfers.empty()) return;
    // Aborts asked for, and requests nobody holds any more, end before the transfers move on.
    for (auto& t : multi.transfers) {
        // A count of 1 means that only the Transfer still holds the request.
        if (t->request->_abortAsked || t->request.use_count() == 1) {
            t->request->_state = WebRequest::State::Aborted;
            t->request->_error = "aborted";
            multi.Release(*t);
        }
    }
    int running = 0;
    curl_multi_perform(multi.handle, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.handle, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        WebRequest& r = *t->request;
        // Read before Release(), since the message does not outlive the removal of its handle.
        const CURLcode code = msg->data.result;
        // CURLE_OK means that an HTTP answer arrived, whatever its status: a 404 ends as Done with
        // its body, and Succeeded() tells it apart.
        if (code == CURLE_OK) {
            r._state = WebRequest::State::Done;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r._status);
            r._body = std::move(t->received);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r._state = WebRequest::State::TimedOut;
            r._error = "timed out";
        } else {
            r._state = WebRequest::State::Failed;
            r._error = t->overLimit ? "answer too long" : curl_easy_strerror(code);
        }
        multi.Release(*t);
    }
    // A null easy handle marks what Release() has ended, aborted and finished alike. Erasing waits
    // until here so that the loops above walk an unchanged list.
    std::erase_if(multi.transfers, [](const auto& t) { return t->easy == nullptr; });
}

// The caller must hold a shared_ptr to the request throughout; otherwise Poll() would abort it and
// destroy it while the reference is in use.
void WebRequests::Wait(WebRequest& request) {
    Multi& multi = TheMulti();
    Poll();
    while (!request.IsDone()) {
        // Wakes on socket activity or after 100 ms at the latest, so time-outs and aborts are
        // noticed on quiet connections too.
        curl_multi_poll(multi.handle, nullptr, 0, 100, nullptr);
        Poll();
    }
}

int WebRequests::Running() { return static_cast<int>(TheMulti().transfers.size()); }
