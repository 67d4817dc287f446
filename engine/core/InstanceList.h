#pragma once
// Every live object of one kind, in the order they joined: cameras, lights, renderers, agents.
// A kind that is listed for its whole life keeps an Entry member, which joins when the object is
// made and leaves when it goes; a kind that is listed only while enabled calls Add and Remove.
// The list itself is never freed, so objects torn down at program exit still find it.
// Destroying an object while walking All() invalidates the walk: copy what you need first.
#include <algorithm>
#include <vector>

template <class T>
class InstanceList {
public:
    static const std::vector<T*>& All() { return Items(); }

    // Joins at the end; an object already listed keeps its place.
    static void Add(T* item) {
        std::vector<T*>& items = Items();
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    static void Remove(T* item) { std::erase(Items(), item); }

    // Declare it last among the members: the object is then off the list before any other
    // member goes.
    class Entry {
    public:
        explicit Entry(T* owner) : _owner(owner) { Items().push_back(owner); }
        ~Entry() { Remove(_owner); }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        T* _owner;
    };

private:
    static std::vector<T*>& Items() {
        static auto* items = new std::vector<T*>();
        return *items;
    }
};
