// Typed signals: synchronous events with connections that end safely when either side goes away.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/anchor.hpp"

namespace engine {

namespace detail {

// What every signal's connection list shares, so a Connection can outlive its signal.
struct SignalCoreBase {
    virtual ~SignalCoreBase() = default;
    virtual void disconnect_id(uint64_t id) = 0;
    virtual bool has_id(uint64_t id) const = 0;
};

// Identifies a (receiver, member function) pair so the same handler can be found again.
struct MethodKey {
    const void* receiver = nullptr;
    std::array<unsigned char, 32> bytes{};
    bool valid = false;

    template <class T, class M>
    static MethodKey make(const T* receiver, M method) {
        static_assert(sizeof(M) <= sizeof(bytes), "member pointer too large");
        MethodKey key;
        key.receiver = receiver;
        std::memcpy(key.bytes.data(), &method, sizeof(M));
        key.valid = true;
        return key;
    }
    bool operator==(const MethodKey& o) const { return valid && o.valid && receiver == o.receiver && bytes == o.bytes; }
};

}  // namespace detail

enum class ConnectFlags : uint8_t { None = 0, OneShot = 1 };

// A handle to one connection; copying it does not duplicate the connection.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCoreBase> core, uint64_t id) : core_(std::move(core)), id_(id) {}

    void disconnect() {
        if (auto core = core_.lock()) core->disconnect_id(id_);
        core_.reset();
    }
    bool connected() const {
        auto core = core_.lock();
        return core && core->has_id(id_);
    }
    uint64_t id() const { return id_; }

private:
    std::weak_ptr<detail::SignalCoreBase> core_;
    uint64_t id_ = 0;
};

// Disconnects on destruction: for listeners that are not nodes.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: implicit by design
    ScopedConnection(ScopedConnection&& o) noexcept : connection_(std::exchange(o.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            connection_.disconnect();
            connection_ = std::exchange(o.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.disconnect(); }
    bool connected() const { return connection_.connected(); }
    void disconnect() { connection_.disconnect(); }

private:
    Connection connection_;
};

template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Signal() = default;
    // A signal belongs to its object: copies start with no connections.
    Signal(const Signal&) : Signal() {}
    Signal& operator=(const Signal&) { return *this; }

    Connection connect(Callback fn, ConnectFlags flags = ConnectFlags::None) {
        return add(std::move(fn), nullptr, {}, flags);
    }

    // Ends by itself when `receiver` is freed.
    Connection connect(const Anchored& receiver, Callback fn, ConnectFlags flags = ConnectFlags::None) {
        return add(std::move(fn), receiver.anchor(), {}, flags);
    }

    // Connects a member function of an anchored receiver; it can be found again with is_connected.
    template <class T, class R, class... P>
    Connection connect(T* receiver, R (T::*method)(P...), ConnectFlags flags = ConnectFlags::None) {
        static_assert(std::is_base_of_v<Anchored, T>, "receiver must be an Anchored object (a Node)");
        auto key = detail::MethodKey::make(receiver, method);
        return add([receiver, method](Args... a) { (receiver->*method)(a...); }, receiver->anchor(), key, flags);
    }

    template <class T, class R, class... P>
    bool is_connected(const T* receiver, R (T::*method)(P...)) const {
        if (!core_) return false;
        const auto key = detail::MethodKey::make(receiver, method);
        for (const auto& slot : core_->slots)
            if (slot->active && slot->key == key && slot->alive()) return true;
        return false;
    }

    template <class T, class R, class... P>
    void disconnect(const T* receiver, R (T::*method)(P...)) {
        if (!core_) return;
        const auto key = detail::MethodKey::make(receiver, method);
        for (const auto& slot : core_->slots)
            if (slot->active && slot->key == key) slot->active = false;
        core_->compact();
    }

    bool is_connected(const Connection& c) const { return core_ && core_->has_id(c.id()); }
    void disconnect(Connection& c) { c.disconnect(); }
    void disconnect_all() {
        if (!core_) return;
        for (auto& slot : core_->slots) slot->active = false;
        core_->compact();
    }

    // Number of live connections.
    std::size_t connection_count() const {
        if (!core_) return 0;
        std::size_t n = 0;
        for (const auto& slot : core_->slots) n += slot->active && slot->alive() ? 1 : 0;
        return n;
    }

    // Calls every live connection in connection order. Connections made during the emit are not
    // called by it; connections ended during the emit are skipped. Safe if a handler destroys the signal.
    void emit(Args... args) const {
        if (!core_ || core_->slots.empty()) return;
        std::shared_ptr<Core> core = core_;
        ++core->emitting;
        const std::size_t count = core->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Slots are only erased outside emits, so this one outlives its call even if a
            // handler grows the list.
            Slot* slot = core->slots[i].get();
            if (!slot->active) continue;
            if (!slot->alive()) {
                slot->active = false;
                continue;
            }
            if (slot->flags == ConnectFlags::OneShot) slot->active = false;
            slot->fn(args...);
        }
        --core->emitting;
        core->compact();
    }

private:
    struct Slot {
        uint64_t id = 0;
        Callback fn;
        std::shared_ptr<Anchor> guard;  // null: no receiver to watch
        detail::MethodKey key;
        ConnectFlags flags = ConnectFlags::None;
        bool active = true;
        bool alive() const { return !guard || guard->node != nullptr; }
    };

    struct Core final : detail::SignalCoreBase {
        std::vector<std::shared_ptr<Slot>> slots;
        uint64_t next_id = 1;
        int emitting = 0;

        void disconnect_id(uint64_t id) override {
            for (auto& slot : slots)
                if (slot->id == id) slot->active = false;
            compact();
        }
        bool has_id(uint64_t id) const override {
            for (const auto& slot : slots)
                if (slot->id == id) return slot->active && slot->alive();
            return false;
        }
        void compact() {
            if (emitting > 0) return;
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->active || !s->alive(); });
        }
    };

    Connection add(Callback fn, std::shared_ptr<Anchor> guard, detail::MethodKey key, ConnectFlags flags) {
        if (!fn) return {};
        if (!core_) core_ = std::make_shared<Core>();
        core_->compact();
        auto slot = std::make_shared<Slot>();
        slot->id = core_->next_id++;
        slot->fn = std::move(fn);
        slot->guard = std::move(guard);
        slot->key = key;
        slot->flags = flags;
        core_->slots.push_back(std::move(slot));
        return Connection(core_, core_->slots.back()->id);
    }

    std::shared_ptr<Core> core_;
};

}  // namespace engine
