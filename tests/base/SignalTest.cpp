// Listeners of a signal: order, connections as tokens, and changes to the list during a call.
#include "Signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace syn {
namespace {

TEST(Signal, CallsListenersInOrderWhileTheirConnectionsLive)
{
    TSignal<std::string&> signal;
    std::string seen;
    TConnection a = signal.Connect([](std::string& s) { s += "a"; });
    {
        const TConnection b = signal.Connect([](std::string& s) { s += "b"; });
        signal(seen);
        signal.CallInReverse(seen);
    }
    signal(seen);
    a.Reset();
    signal(seen);
    EXPECT_EQ(seen, "ab"
                    "ba"
                    "a");
    EXPECT_TRUE(signal.Empty());
}

TEST(Signal, ListenersMayChangeTheListDuringACall)
{
    TSignal<> signal;
    std::string seen;
    std::optional<TConnection> late;
    TConnection second;
    TConnection first = signal.Connect([&] {
        seen += "1";
        second.Reset(); // a listener not yet called this time is skipped
        if (!late)
            late = signal.Connect([&] { seen += "L"; }); // waits for the next call
    });
    second = signal.Connect([&] { seen += "2"; });
    TConnection self;
    self = signal.Connect([&] {
        seen += "S";
        self.Reset(); // may end its own connection while it runs
    });
    signal();
    signal();
    EXPECT_EQ(seen, "1S"
                    "1L");
}

TEST(Signal, AConnectionMayOutliveItsSignal)
{
    TConnection connection;
    {
        TSignal<int> signal;
        connection = signal.Connect([](int) {});
    }
    EXPECT_TRUE(connection.Connected());
    connection.Reset(); // nothing left to disconnect from, and no harm done
    EXPECT_FALSE(connection.Connected());
}

} // namespace
} // namespace syn
