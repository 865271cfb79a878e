#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

namespace engine {
namespace {

class Listener : public Node {
public:
    using Node::Node;
    void on_value(int v) { got.push_back(v); }
    void on_other(int v) { got.push_back(-v); }
    std::vector<int> got;
};

TEST(Signal, EmitsInConnectionOrderAndDisconnects) {
    Signal<int> s;
    std::vector<int> order;
    Connection a = s.connect([&](int v) { order.push_back(v * 10); });
    Connection b = s.connect([&](int v) { order.push_back(v * 100); });
    s.emit(1);
    EXPECT_EQ(order, (std::vector<int>{10, 100}));
    EXPECT_TRUE(a.connected());
    a.disconnect();
    EXPECT_FALSE(a.connected());
    EXPECT_FALSE(s.is_connected(a));
    s.emit(2);
    EXPECT_EQ(order, (std::vector<int>{10, 100, 200}));
    EXPECT_EQ(s.connection_count(), 1u);
}

TEST(Signal, MethodConnectionsCanBeFoundAndEndWithTheReceiver) {
    Signal<int> s;
    auto listener = std::make_unique<Listener>("L");
    s.connect(listener.get(), &Listener::on_value);
    EXPECT_TRUE(s.is_connected(listener.get(), &Listener::on_value));
    EXPECT_FALSE(s.is_connected(listener.get(), &Listener::on_other));
    s.emit(3);
    EXPECT_EQ(listener->got, (std::vector<int>{3}));

    s.disconnect(listener.get(), &Listener::on_value);
    EXPECT_FALSE(s.is_connected(listener.get(), &Listener::on_value));
    s.connect(listener.get(), &Listener::on_value);
    listener.reset();  // the receiver is freed: its connection must not be called
    EXPECT_EQ(s.connection_count(), 0u);
    s.emit(4);
}

TEST(Signal, ConnectionOutlivingItsSignalIsHarmless) {
    Connection c;
    {
        Signal<> s;
        c = s.connect([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();
}

TEST(Signal, ChangesDuringEmit) {
    Signal<> s;
    int calls_a = 0, calls_late = 0, calls_c = 0;
    Connection c;
    s.connect([&] {
        ++calls_a;
        s.connect([&] { ++calls_late; });  // connected during the emit: not called by it
        c.disconnect();                    // ended during the emit: skipped
    });
    c = s.connect([&] { ++calls_c; });
    s.emit();
    EXPECT_EQ(calls_a, 1);
    EXPECT_EQ(calls_late, 0);
    EXPECT_EQ(calls_c, 0);
    s.emit();
    EXPECT_EQ(calls_late, 1);
}

TEST(Signal, HandlerMayDestroyTheSignalsOwner) {
    struct Owner {
        Signal<> fired;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    owner->fired.connect([&] { owner.reset(); });
    owner->fired.connect([&] { ++after; });
    owner->fired.emit();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);  // the emit finishes with the connections it started with
}

TEST(Signal, OneShotAndScopedConnections) {
    Signal<int> s;
    int once = 0, scoped = 0;
    s.connect([&](int) { ++once; }, ConnectFlags::OneShot);
    {
        ScopedConnection guard = s.connect([&](int) { ++scoped; });
        s.emit(1);
        s.emit(1);
    }
    s.emit(1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(scoped, 2);
}

TEST(Signal, CopiesOfAnObjectDoNotShareConnections) {
    Signal<> a;
    int calls = 0;
    a.connect([&] { ++calls; });
    Signal<> b = a;
    b.emit();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine
