// Tests of the callback objects: a call reaches the bound member of the bound
// object, and a holder can delete a callback through its base.
#include "Callbackk.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

struct Receiver {
    void Hit() { ++hits; }
    void Miss() { ++misses; }
    int hits = 0;
    int misses = 0;
};

TEST(CallbackkTest, CallReachesTheBoundMemberOfTheBoundObject)
{
    Receiver first, second;
    ClassCallbackk<Receiver> hitFirst(&first, &Receiver::Hit);
    ClassCallbackk<Receiver> missSecond(&second, &Receiver::Miss);
    Callbackk& call = hitFirst;
    call.Call();
    call.Call();
    missSecond.Call();
    EXPECT_EQ(first.hits, 2);
    EXPECT_EQ(first.misses, 0);
    EXPECT_EQ(second.hits, 0);
    EXPECT_EQ(second.misses, 1);
}

TEST(CallbackkTest, AHolderDeletesItsCallbackThroughTheBase)
{
    // A mismatched delete through the base would be reported by the sanitizer.
    static_assert(std::has_virtual_destructor_v<Callbackk>);
    Receiver receiver;
    std::unique_ptr<Callbackk> held = std::make_unique<ClassCallbackk<Receiver>>(&receiver, &Receiver::Hit);
    held->Call();
    held.reset();
    EXPECT_EQ(receiver.hits, 1);
}

} // namespace
