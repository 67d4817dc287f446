#pragma once
// A list of listeners that a control calls in the order they were added:
//   button->onClick.AddListener([this] { OnClickOk(); });
// A listener may add or remove listeners while the event runs; the change applies from the
// next call.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        int id = _nextId++;
        _listeners.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    bool Empty() const { return _listeners.empty(); }
    size_t Count() const { return _listeners.size(); }

    void Invoke(Args... args) const {
        if (_listeners.empty()) return;
        auto copy = _listeners;   // listeners may change the list
        for (auto& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 1;
};
