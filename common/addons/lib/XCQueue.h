// The program's own first-in, first-out queue of items held by value.
#pragma once

#include <stdexcept>
#include <utility>

template <typename T> class XCQueue {
public:
    struct Node {
        explicit Node(const T& item) : _item(item), _next(nullptr) {}
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        T _item;     // the item, a copy owned by the queue
        Node* _next; // the node pushed after this one, null on the tail
    };

    XCQueue() = default;
    XCQueue(const XCQueue&) = delete;
    XCQueue& operator=(const XCQueue&) = delete;
    ~XCQueue() { Clear(); }

    bool IsEmpty() const { return _head == nullptr; }

    void Push(const T& item)
    {
        Node* node = new Node(item);
        if (_tail)
            _tail->_next = node;
        else
            _head = node;
        _tail = node;
    }

    // Removes the oldest item and returns it. Popping an empty queue is a caller's
    // error; it throws rather than reading through a null head.
    T Pop()
    {
        if (!_head)
            throw std::logic_error("XCQueue::Pop on an empty queue");
        Node* node = _head;
        T item = std::move(node->_item);
        _head = node->_next;
        if (!_head)
            _tail = nullptr;
        delete node;
        return item;
    }

    void Clear()
    {
        while (_head) {
            Node* next = _head->_next;
            delete _head;
            _head = next;
        }
        _tail = nullptr;
    }

private:
    Node* _head = nullptr;
    Node* _tail = nullptr;
};
