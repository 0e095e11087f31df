// Notifications with any number of listeners: each connection is a token that disconnects
// when it goes, so a listener never outlives its welcome.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace syn {

// Ends a connection when it is destroyed or reset; move it to keep the connection longer.
class TConnection
{
public:
    TConnection() = default;
    explicit TConnection(std::function<void()> disconnect) : m_disconnect(std::move(disconnect)) {}
    ~TConnection() { Reset(); }
    TConnection(TConnection&& other) noexcept : m_disconnect(std::exchange(other.m_disconnect, {}))
    {
    }
    TConnection& operator=(TConnection&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_disconnect = std::exchange(other.m_disconnect, {});
        }
        return *this;
    }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    void Reset()
    {
        if (auto disconnect = std::exchange(m_disconnect, {}))
            disconnect();
    }
    bool Connected() const { return static_cast<bool>(m_disconnect); }

private:
    std::function<void()> m_disconnect;
};

// A list of listeners called in the order they connected. A listener may connect or disconnect
// others (or itself) while it is being called; the signal may go before its connections do.
template <class... Args> class TSignal
{
public:
    using Slot = std::function<void(Args...)>;

    TSignal() = default;
    TSignal(const TSignal&) = delete;
    TSignal& operator=(const TSignal&) = delete;

    [[nodiscard]] TConnection Connect(Slot slot)
    {
        const std::uint64_t id = m_state->nextId++;
        m_state->entries.push_back({id, std::make_shared<Slot>(std::move(slot))});
        std::weak_ptr<State> state = m_state;
        return TConnection([state, id] {
            if (const auto alive = state.lock())
                alive->disconnect(id);
        });
    }

    // Calls every listener connected now, first to last.
    void operator()(Args... args) const { call(false, args...); }
    // Calls them last to first, as a chain of handlers is asked.
    void CallInReverse(Args... args) const { call(true, args...); }
    bool Empty() const { return m_state->entries.empty(); }

private:
    struct Entry
    {
        std::uint64_t id;
        std::shared_ptr<Slot> slot; // empty once disconnected during a call
    };
    struct State
    {
        std::vector<Entry> entries;
        std::uint64_t nextId = 1;
        int calling = 0;
        bool gaps = false;

        void disconnect(std::uint64_t id)
        {
            for (Entry& e : entries) {
                if (e.id != id)
                    continue;
                // While a call walks the list, the entry only goes empty; the walk's end
                // removes it.
                e.slot.reset();
                gaps = true;
            }
            if (calling == 0)
                compact();
        }
        void compact()
        {
            if (std::exchange(gaps, false))
                std::erase_if(entries, [](const Entry& e) { return !e.slot; });
        }
    };

    void call(bool reverse, Args&... args) const
    {
        if (m_state->entries.empty())
            return;
        // Listeners connected during the call wait for the next one; each listener is held
        // while it runs, so it may disconnect itself.
        const std::shared_ptr<State> state = m_state;
        const std::size_t n = state->entries.size();
        ++state->calling;
        struct Leave
        {
            State& s;
            ~Leave()
            {
                if (--s.calling == 0)
                    s.compact();
            }
        } leave{*state};
        for (std::size_t k = 0; k < n; ++k) {
            const std::shared_ptr<Slot> slot = state->entries[reverse ? n - 1 - k : k].slot;
            if (slot)
                (*slot)(args...);
        }
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace syn
