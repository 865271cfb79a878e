#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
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

// Anchors and signal cores are recycled once nothing refers to them: a handle or a connection
// that outlives its object keeps its storage from going to the objects made after it.
TEST(Signal, HandlesAndConnectionsOutlivingTheirObjectsSeeThemGone) {
    auto make_batch = [](std::vector<std::unique_ptr<Listener>>& nodes, std::vector<std::unique_ptr<Signal<int>>>& signals,
                         std::vector<Connection>& connections) {
        for (int i = 0; i < 64; ++i) {
            nodes.push_back(std::make_unique<Listener>("L"));
            signals.push_back(std::make_unique<Signal<int>>());
            connections.push_back(signals.back()->connect(nodes.back().get(), &Listener::on_value));
        }
    };
    {
        std::vector<std::unique_ptr<Listener>> earlier;
        std::vector<std::unique_ptr<Signal<int>>> signals;
        std::vector<Connection> connections;
        make_batch(earlier, signals, connections);
    }  // their storage waits for reuse
    Handle<Node> handle;
    Connection connection;
    {
        auto node = std::make_unique<Listener>("Gone");
        handle = node.get();
        Signal<int> s;
        connection = s.connect(node.get(), &Listener::on_value);
    }
    std::vector<std::unique_ptr<Listener>> later;
    std::vector<std::unique_ptr<Signal<int>>> signals;
    std::vector<Connection> later_connections;
    make_batch(later, signals, later_connections);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_FALSE(connection.connected());
    connection.disconnect();
    for (std::size_t i = 0; i < signals.size(); ++i) {
        EXPECT_TRUE(later_connections[i].connected());
        signals[i]->emit(static_cast<int>(i));
        EXPECT_EQ(later[i]->got, std::vector<int>{static_cast<int>(i)});
    }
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

// Ended connections leave their storage to later ones. Whatever the mix of connects, ends, one-shots
// and freed receivers, an emit calls exactly the live handlers in connection order (never the
// handler a slot held before), ids never repeat, and a handle to an ended connection stays ended
// and cannot end the connection that took its place.
TEST(Signal, ReusedSlotsCallOnlyTheirOwnHandlers) {
    struct Live {
        int label;
        Connection connection;
        bool one_shot;
        Listener* receiver;  // null: not anchored
    };
    Signal<int> s;
    Random rng(5);
    std::vector<Live> live;
    std::vector<Connection> ended;
    std::vector<std::unique_ptr<Listener>> receivers;
    std::set<uint64_t> ids;
    std::vector<int> calls;
    int next_label = 1;
    for (int step = 0; step < 2000; ++step) {
        const int64_t op = rng.randi_range(0, 5);
        if (op <= 1 && live.size() < 9) {
            const int label = next_label++;
            const bool one_shot = rng.randf() < 0.2;
            const ConnectFlags flags = one_shot ? ConnectFlags::OneShot : ConnectFlags::None;
            Listener* receiver = nullptr;
            Connection c;
            if (rng.randf() < 0.3) {
                receivers.push_back(std::make_unique<Listener>("R"));
                receiver = receivers.back().get();
                c = s.connect(*receiver, [&calls, label](int) { calls.push_back(label); }, flags);
            } else {
                c = s.connect([&calls, label](int) { calls.push_back(label); }, flags);
            }
            EXPECT_TRUE(ids.insert(c.id()).second) << "id " << c.id() << " given twice";
            live.push_back({label, c, one_shot, receiver});
        } else if (op == 2 && !live.empty()) {
            const auto i = static_cast<std::size_t>(rng.randi_range(0, static_cast<int64_t>(live.size()) - 1));
            if (live[i].receiver) {  // the receiver is freed instead
                std::erase_if(receivers, [&](const auto& r) { return r.get() == live[i].receiver; });
            } else {
                live[i].connection.disconnect();
            }
            ended.push_back(live[i].connection);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (op == 3 && !ended.empty()) {
            Connection old = ended[static_cast<std::size_t>(rng.randi_range(0, static_cast<int64_t>(ended.size()) - 1))];
            EXPECT_FALSE(old.connected());
            old.disconnect();  // must leave the connection that reuses its slot alone
        } else {
            calls.clear();
            s.emit(0);
            std::vector<int> expected;
            for (const Live& l : live) expected.push_back(l.label);
            EXPECT_EQ(calls, expected) << "step " << step;
            for (const Live& l : live)
                if (l.one_shot) ended.push_back(l.connection);
            std::erase_if(live, [](const Live& l) { return l.one_shot; });
        }
        ASSERT_EQ(s.connection_count(), live.size()) << "step " << step;
        if (::testing::Test::HasFailure()) return;
    }
}

// A slot ended during an emit is not handed to a connection made in that same emit: the new
// handler waits for the next emit and takes its place at the end.
TEST(Signal, ConnectionMadeWhereAnotherEndedDuringAnEmitWaits) {
    Signal<> s;
    std::vector<char> calls;
    Connection b;
    s.connect([&] {
        calls.push_back('a');
        if (b.connected()) {
            b.disconnect();
            s.connect([&] { calls.push_back('c'); });
        }
    });
    b = s.connect([&] { calls.push_back('b'); });
    s.connect([&] { calls.push_back('d'); });
    s.emit();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'd'}));
    calls.clear();
    s.emit();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'd', 'c'}));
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
