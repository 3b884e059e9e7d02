// A call up into a layer whose class the caller does not know: an abstract
// callback and its form bound to one object and one of its member functions.
#pragma once

// A holder that is handed a callback owns it and deletes it through this base.
class Callbackk {
public:
    virtual void Call() = 0;
    virtual ~Callbackk() = default;
};

template <typename T> class ClassCallbackk : public Callbackk {
public:
    using Member = void (T::*)();

    ClassCallbackk(T* receiver, Member member) : _receiver(receiver), _member(member) {}

    void Call() override { (_receiver->*_member)(); }

private:
    T* _receiver;
    Member _member;
};
