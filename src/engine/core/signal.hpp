// Typed signals: synchronous events with connections that end safely when either side goes away.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/anchor.hpp"
#include "engine/core/recycling_allocator.hpp"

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

// A signal's connections in connection order. The first few sit inside the list itself and more go
// in blocks that double in size; a slot never moves while it is in use by an emit (a handler may
// connect more), and the storage of ended connections is reused, so connecting allocates nothing
// once a signal has had its number of connections.
template <class Slot, std::size_t INLINE>
class SlotList {
public:
    SlotList() {}  // the storage stays raw until slots are made in it
    SlotList(const SlotList&) = delete;
    SlotList& operator=(const SlotList&) = delete;
    ~SlotList() {
        for (std::size_t i = 0; i < size_; ++i) (*this)[i].~Slot();
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Slot& operator[](std::size_t i) { return *std::launder(reinterpret_cast<Slot*>(storage(i))); }
    const Slot& operator[](std::size_t i) const { return const_cast<SlotList&>(*this)[i]; }

    // A fresh slot at the end.
    Slot& push_back() {
        if (size_ == (INLINE << blocks_.size())) blocks_.push_back(std::make_unique<Storage[]>(INLINE << blocks_.size()));
        Slot* slot = ::new (storage(size_)) Slot;
        ++size_;
        return *slot;
    }

    // Drops the slots `keep` turns down, keeping the order of the rest; what the dropped ones held
    // (handlers and their captures) is released here. Never while an emit runs.
    template <class Keep>
    void compact(Keep keep) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            Slot& slot = (*this)[i];
            if (!keep(slot)) continue;
            if (kept != i) (*this)[kept] = std::move(slot);
            ++kept;
        }
        for (std::size_t i = kept; i < size_; ++i) (*this)[i].~Slot();
        size_ = kept;
    }

private:
    struct Storage {
        alignas(Slot) std::byte bytes[sizeof(Slot)];
    };

    // Block k holds INLINE << k slots and follows INLINE << k slots before it.
    std::byte* storage(std::size_t i) {
        if (i < INLINE) return inline_[i].bytes;
        const std::size_t k = static_cast<std::size_t>(std::bit_width(i / INLINE)) - 1;
        return blocks_[k][i - (INLINE << k)].bytes;
    }

    Storage inline_[INLINE];
    std::vector<std::unique_ptr<Storage[]>> blocks_;
    std::size_t size_ = 0;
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
        for (std::size_t i = 0; i < core_->slots.size(); ++i) {
            const Slot& slot = core_->slots[i];
            if (slot.active && slot.key == key && slot.alive()) return true;
        }
        return false;
    }

    template <class T, class R, class... P>
    void disconnect(const T* receiver, R (T::*method)(P...)) {
        if (!core_) return;
        const auto key = detail::MethodKey::make(receiver, method);
        for (std::size_t i = 0; i < core_->slots.size(); ++i) {
            Slot& slot = core_->slots[i];
            if (slot.active && slot.key == key) slot.active = false;
        }
        core_->compact();
    }

    bool is_connected(const Connection& c) const { return core_ && core_->has_id(c.id()); }
    void disconnect(Connection& c) { c.disconnect(); }
    void disconnect_all() {
        if (!core_) return;
        for (std::size_t i = 0; i < core_->slots.size(); ++i) core_->slots[i].active = false;
        core_->compact();
    }

    // Number of live connections.
    std::size_t connection_count() const {
        if (!core_) return 0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < core_->slots.size(); ++i) {
            const Slot& slot = core_->slots[i];
            n += slot.active && slot.alive() ? 1 : 0;
        }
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
            // Slots are only dropped or reused outside emits and never move, so this one outlives
            // its call even if a handler grows the list.
            Slot& slot = core->slots[i];
            if (!slot.active) continue;
            if (!slot.alive()) {
                slot.active = false;
                continue;
            }
            if (slot.flags == ConnectFlags::OneShot) slot.active = false;
            slot.fn(args...);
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
        bool active = false;
        bool alive() const { return !guard || guard->node != nullptr; }
    };

    struct Core final : detail::SignalCoreBase {
        Core() {}  // made by allocate_shared: a constructor of its own spares zeroing the slots first
        // Most signals have up to a few connections.
        detail::SlotList<Slot, 4> slots;
        uint64_t next_id = 1;  // ids never repeat, so a reused slot is never taken for its last connection
        int emitting = 0;

        void disconnect_id(uint64_t id) override {
            for (std::size_t i = 0; i < slots.size(); ++i)
                if (slots[i].id == id) slots[i].active = false;
            compact();
        }
        bool has_id(uint64_t id) const override {
            for (std::size_t i = 0; i < slots.size(); ++i)
                if (slots[i].id == id) return slots[i].active && slots[i].alive();
            return false;
        }
        void compact() {
            if (emitting > 0) return;
            slots.compact([](const Slot& s) { return s.active && s.alive(); });
        }
    };

    Connection add(Callback fn, std::shared_ptr<Anchor> guard, detail::MethodKey key, ConnectFlags flags) {
        if (!fn) return {};
        if (!core_) core_ = std::allocate_shared<Core>(RecyclingAllocator<Core>{});
        core_->compact();
        Slot& slot = core_->slots.push_back();
        slot.id = core_->next_id++;
        slot.fn = std::move(fn);
        slot.guard = std::move(guard);
        slot.key = key;
        slot.flags = flags;
        slot.active = true;
        return Connection(core_, slot.id);
    }

    std::shared_ptr<Core> core_;
};

}  // namespace engine
