// The program's own doubly linked list of items held by value, with a cursor that
// survives the removal of the node it just returned.
#pragma once

#include <cassert>
#include <type_traits>
#include <vector>

// The node layout is part of the interface: callers walk the nodes directly from
// First() along _next. The first node's _back points to the last node (a single
// node points back to itself), every other node's _back to the node before it.
template <typename T> class XCList {
public:
    struct Node {
        explicit Node(const T& item) : _item(item), _next(nullptr), _back(this) {}
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        T _item;     // the item, a copy owned by the list
        Node* _next; // the next node, null on the last node
        Node* _back; // the node before; on the first node, the last node
    };

    // A cursor over the nodes; Next() moves past a node before handing it out, so
    // the caller may remove that node and go on walking.
    template <typename NodeType> class BasicIterator {
    public:
        using List = std::conditional_t<std::is_const_v<NodeType>, const XCList, XCList>;

        explicit BasicIterator(List& list) : _first(list.First()), _current(_first) {}

        NodeType* Next()
        {
            NodeType* node = _current;
            if (node)
                _current = node->_next;
            return node;
        }

    private:
        NodeType* _first;
        NodeType* _current;
    };
    using Iterator = BasicIterator<Node>;
    using ConstIterator = BasicIterator<const Node>;

    XCList() = default;

    XCList(const XCList& other)
    {
        try {
            AppendAll(other);
        } catch (...) {
            Clear();
            throw;
        }
    }

    XCList& operator=(const XCList& other)
    {
        if (this != &other) {
            Clear();
            AppendAll(other);
        }
        return *this;
    }

    ~XCList() { Clear(); }

    Node* First() { return _first; }
    const Node* First() const { return _first; }

    Node* Append(const T& item)
    {
        Node* node = new Node(item);
        if (!_first) {
            _first = node;
            return node;
        }
        Node* last = _first->_back;
        last->_next = node;
        node->_back = last;
        _first->_back = node;
        return node;
    }

    Node* Prepend(const T& item)
    {
        if (!_first)
            return Append(item);
        Node* node = new Node(item);
        node->_next = _first;
        node->_back = _first->_back;
        _first->_back = node;
        _first = node;
        return node;
    }

    // Inserts before a node of this list; a null node appends.
    Node* InsertBefore(Node* before, const T& item)
    {
        if (!before)
            return Append(item);
        if (before == _first)
            return Prepend(item);
        Node* node = new Node(item);
        Node* previous = before->_back;
        node->_back = previous;
        node->_next = before;
        previous->_next = node;
        before->_back = node;
        return node;
    }

    // Unlinks a node of this list and destroys it with its item.
    void Remove(Node* node)
    {
        assert(node && _first);
        if (node == _first && !node->_next) {
            _first = nullptr;
        } else {
            // The node after it, or the first node when the last one goes, takes its back.
            Node* following = node->_next ? node->_next : _first;
            if (node == _first)
                _first = node->_next;
            else
                node->_back->_next = node->_next;
            following->_back = node->_back;
        }
        delete node;
    }

    void Clear()
    {
        Node* node = _first;
        _first = nullptr;
        while (node) {
            Node* next = node->_next;
            delete node;
            node = next;
        }
    }

    // Appends a copy of each item of the other list, in order. The walk stops at
    // the other list's last node as it was on entry, so a list can append itself.
    void AppendAll(const XCList& other)
    {
        if (!other._first)
            return;
        const Node* last = other._first->_back;
        for (const Node* node = other._first;; node = node->_next) {
            Append(node->_item);
            if (node == last)
                break;
        }
    }

    int Count() const
    {
        int count = 0;
        for (const Node* node = _first; node; node = node->_next)
            ++count;
        return count;
    }

    // 0 gives the last node, n >= 1 the n-th node (null past the end), a negative
    // n the first node.
    Node* Item(int n) { return const_cast<Node*>(static_cast<const XCList&>(*this).Item(n)); }

    const Node* Item(int n) const
    {
        if (!_first)
            return nullptr;
        if (n == 0)
            return _first->_back;
        const Node* node = _first;
        for (int position = 1; node && position < n; ++position)
            node = node->_next;
        return node;
    }

    // The 1-based position of a node, 0 when it is not in this list (or null).
    int IndexOf(const Node* wanted) const
    {
        int position = 1;
        for (const Node* node = _first; node; node = node->_next, ++position)
            if (node == wanted)
                return position;
        return 0;
    }

private:
    Node* _first = nullptr;
};

// Copies of the list's items, in order.
template <typename T> std::vector<T> ItemsOf(const XCList<T>& list)
{
    std::vector<T> items;
    for (const auto* node = list.First(); node; node = node->_next)
        items.push_back(node->_item);
    return items;
}
