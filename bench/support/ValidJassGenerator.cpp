// Valid JASS text for the language benchmarks.
#include "ValidJassGenerator.h"

#include <string_view>

namespace bench {

namespace {

// Paired by index with kParents, so both need the same length and order. A parent must stand
// before its children, as widget does before unit and item, because the types are declared in this
// order.
constexpr const char* kTypes[] = {"agent", "widget",  "unit",   "item",   "timer",
                                  "group", "trigger", "effect", "region", "player"};
constexpr const char* kParents[] = {"handle", "agent", "widget", "widget", "agent",
                                    "agent",  "agent", "agent",  "agent",  "agent"};

} // namespace

// Builds the script in order of dependence, each name declared before its first use. The fixed
// declarations are written whatever the size asked for.
std::string GenerateValidApiScript(std::size_t approxBytes)
{
    std::string s;
    s.reserve(approxBytes + 4096);
    for (std::size_t i = 0; i < std::size(kTypes); ++i)
        s += std::string("type ") + kTypes[i] + " extends " + kParents[i] + "\n";
    // Must come before the globals block, whose constants call it, and after the types, since it
    // returns a player.
    s += "constant native ConvertSlot takes integer i returns player\n";
    s += "globals\n";
    for (int i = 0; i < 64; ++i)
        s += "    constant player SLOT_" + std::to_string(i) + " = ConvertSlot(" +
             std::to_string(i) + ")\n";
    s += "    constant integer MAX_ARRAY = 8192\nendglobals\n";
    // GenerateValidMapScript calls CreateTimer, TimerStart and RandomInt with these signatures, so
    // a change here must be matched there.
    s += "native CreateTimer takes nothing returns timer\n"
         "native TimerStart takes timer t, real timeout, boolean periodic, code f returns nothing\n"
         "native RandomInt takes integer low, integer high returns integer\n"
         "native IntToStr takes integer i returns string\n"
         "native CreateGroup takes nothing returns group\n"
         "native SpawnUnit takes player p, integer kind, real x, real y, real face returns unit\n"
         "native UnitLife takes unit u returns real\n";
    // The map script uses ApiNative0 to ApiNative49 and the same range of ApiQuery, so approxBytes
    // must allow at least fifty rounds if the two scripts are to check together.
    for (int i = 0; s.size() < approxBytes; ++i) {
        const std::string n = std::to_string(i);
        s += "native ApiNative" + n + " takes integer a, real b, string c returns integer\n";
        s += "native ApiQuery" + n + " takes unit u, integer k returns boolean\n";
        s += "constant native ApiConst" + n + " takes integer a returns integer\n";
    }
    s += "function ApiHelper takes integer i returns integer\n    return i + 1\nendfunction\n";
    return s;
}

std::string GenerateValidMapScript(std::size_t approxBytes)
{
    std::string s;
    s.reserve(approxBytes + 4096);
    s += "globals\n    integer gCounter = 0\n    real gScale = 1.5\n    string gName = \"map\"\n"
         "    unit array gHeroes\n    integer array gGold\n    timer gClock = null\n";
    // The functions below read gValue0 to gValue99, so all hundred are needed. Each holds seven
    // times its index: gValue3 is 21.
    for (int i = 0; i < 100; ++i)
        s += "    integer gValue" + std::to_string(i) + " = " + std::to_string(i * 7) + "\n";
    s += "endglobals\n\n";
    s += "function Tick takes nothing returns nothing\n    set gCounter = gCounter + 1\n"
         "endfunction\n\n";
    // Runs until both the size and 10000 functions are reached, so a small approxBytes still gives
    // a large script.
    for (int i = 0; s.size() < approxBytes || i < 10000; ++i) {
        const std::string n = std::to_string(i);
        const std::string prev = i == 0 ? "Tick" : "W" + std::to_string(i - 1);
        // The remainders keep references within what is declared: W173 reads gValue73 and calls
        // ApiNative23 and ApiQuery23.
        const std::string api = std::to_string(i % 50);
        s += "function W" + n + " takes integer n, real r returns integer\n";
        s += "  local integer i = 0\n  local integer t = gValue" + std::to_string(i % 100) +
             "\n  local string s = \"w" + n + "\"\n";
        s += "  loop\n    exitwhen i >= n\n";
        s += "    if i == 3 then\n      set t = t + ApiNative" + api + "(i, r, s)\n";
        s += "    elseif ApiQuery" + api + "(null, 'hfoo') then\n";
        s += "      set gGold[i] = RandomInt(0, 'A')\n    endif\n";
        s += "    set i = i + 1\n  endloop\n";
        s += "  set gCounter = gCounter + t\n";
        // Every fourth function starts a timer and the others call the one just before: W4 starts
        // a timer, W5 calls W4. Calls only point backwards, as JASS needs a function declared
        // before it is called.
        if (i % 4 == 0)
            s += "  call TimerStart(CreateTimer(), r, false, function Tick)\n";
        else
            s += "  call " + prev + "(n - 1, r)\n";
        s += "  return t\nendfunction\n";
    }
    return s;
}

// Counts Tick as well as the W functions. The leading line feed leaves out the function Tick
// argument inside a call, and would also miss a function on the very first line, where generated
// scripts have globals.
std::size_t ValidMapFunctionCount(const std::string& script)
{
    std::size_t count = 0;
    for (std::size_t at = script.find("\nfunction "); at != std::string::npos;
         at = script.find("\nfunction ", at + 1))
        ++count;
    return count;
}

} // namespace bench
