// Diagnostics of the checker: rule IDs with their classes, checker switches, and one diagnostic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jass {

// The class decides which `no…` switch silences a diagnostic.
enum class DiagClass : std::uint8_t
{
    Syn,
    Sem,
    Game,
    Opt
};

// One entry per rule of the language document; S0 is a syntax error no numbered rule names.
enum class Rule : std::uint8_t
{
    L1,
    L2,
    L4,
    L5,
    L6,
    L7,
    L8,
    L9,
    L10,
    S0,
    S1,
    S2,
    S3,
    S4,
    S5,
    S6,
    S7,
    S8,
    S9,
    S10,
    S11,
    S12,
    S13,
    S14Syn,
    S14Sem,
    S15,
    S16,
    S17,
    S18,
    S19,
    N1,
    N2,
    N3,
    N4,
    N5,
    N6,
    N7,
    N8,
    T1,
    T2,
    T3,
    T4,
    T5,
    T6,
    T7,
    C1,
    C2,
    C3,
    C4,
    R1,
    R2,
    R3,
    R4,
    K1,
    K2,
    K3,
    K4,
    K5,
    A1,
    A2,
    A3,
    A4,
    A5,
    A6,
    D1,
    D2,
    D4,
    I1,
    I2,
    I3,
    I4,
    G1,
    O2,
    O3,
    O4,
    O5,
    O6,
    O7,
    O8,
    Count
};

std::string_view RuleId(Rule rule);
DiagClass RuleClass(Rule rule);
std::string_view ClassName(DiagClass cls);

// The switches of the checker; all are off by default.
struct Switches
{
    enum Bit : std::uint16_t
    {
        kReturnBug = 1 << 0,           // rb
        kFilter = 1 << 1,              // filter
        kShadow = 1 << 2,              // shadow
        kCheckGlobalsInit = 1 << 3,    // checkglobalsinit
        kCheckStringHash = 1 << 4,     // checkstringhash
        kNoModuloOperator = 1 << 5,    // nomodulooperator
        kCheckLongNames = 1 << 6,      // checklongnames
        kCheckNumberLiterals = 1 << 7, // checknumberliterals
        kNoRuntimeError = 1 << 8,      // noruntimeerror
        kNoSemanticError = 1 << 9,     // nosemanticerror
        kNoSyntaxError = 1 << 10,      // nosyntaxerror
    };
    std::uint16_t bits = 0;

    bool has(Bit bit) const { return (bits & bit) != 0; }
    // Applies a word `+name` or `-name`; returns false (and changes nothing) for any other word.
    bool apply(std::string_view word);
    // Whether a diagnostic of this class is reported under these switches.
    bool reports(DiagClass cls) const;
    friend bool operator==(Switches, Switches) = default;
};

// One finding. Positions are 1-based; columns count bytes from the start of the line. The range
// [column, endColumn) lies on `line`; a token that spans lines is marked up to its first line's
// end.
struct Diagnostic
{
    std::string file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::uint32_t endColumn = 0;
    Rule rule = Rule::S0;
    std::string message;

    std::string_view id() const { return RuleId(rule); }
    DiagClass diagClass() const { return RuleClass(rule); }
};

} // namespace jass
