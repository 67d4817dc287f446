#pragma once
// The record's tile entries (`_mapdataString`), a list of texts held end to end in one buffer:
// a full island of 400 entries is read, copied and freed as two blocks, not one per tile.
// Entries are handed out as views into the buffer, valid until the list next changes.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

class TileEntries {
public:
    TileEntries() = default;
    TileEntries(std::initializer_list<std::string_view> entries) { Assign(entries.begin(), entries.end()); }

    size_t size() const { return _ends.size(); }
    bool empty() const { return _ends.empty(); }
    std::string_view operator[](size_t i) const {
        const size_t from = i == 0 ? 0 : _ends[i - 1];
        return std::string_view(_text.data() + from, _ends[i] - from);
    }
    void push_back(std::string_view entry) {   // appending copes with a view of this list
        _text.append(entry);
        _ends.push_back(_text.size());
    }
    // Room for entries of bytes in all without allocating again.
    void reserve(size_t bytes, size_t entries) {
        _text.reserve(bytes);
        _ends.reserve(entries);
    }
    // Gives back room beyond twice what the entries take.
    void Trim() {
        if (_text.capacity() > 2 * _text.size()) _text.shrink_to_fit();
    }
    // Entry i becomes text (which may be a view of this list).
    void Set(size_t i, std::string_view text);
    void clear() {
        _text.clear();
        _ends.clear();
    }
    // The list becomes the texts of [first, last) (views or strings), each buffer allocated once.
    template <typename It>
    void Assign(It first, It last) {
        size_t total = 0;
        for (It it = first; it != last; ++it) total += std::string_view(*it).size();
        std::string text;
        std::vector<size_t> ends;
        text.reserve(total);
        ends.reserve(size_t(std::distance(first, last)));
        for (It it = first; it != last; ++it) {
            text += std::string_view(*it);
            ends.push_back(text.size());
        }
        _text = std::move(text);
        _ends = std::move(ends);
    }
    std::vector<std::string> ToStrings() const { return {begin(), end()}; }

    bool operator==(const TileEntries&) const = default;   // the same texts in the same order
    bool operator==(const std::vector<std::string>& list) const {
        return list.size() == size() && std::equal(list.begin(), list.end(), begin());
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator() = default;
        std::string_view operator*() const { return (*_list)[_at]; }
        const_iterator& operator++() {
            ++_at;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++_at;
            return was;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        friend class TileEntries;
        const_iterator(const TileEntries* list, size_t at) : _list(list), _at(at) {}
        const TileEntries* _list = nullptr;
        size_t _at = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = size_t;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    std::string _text;           // every entry, one after the other
    std::vector<size_t> _ends;   // where each entry ends in _text
};
