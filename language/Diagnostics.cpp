// Rule IDs, their classes and the switch words.
#include "Diagnostics.h"

#include <array>

namespace jass {

namespace {

using namespace std::string_view_literals;

// Two constant tables back the checker's diagnostics: one gives a rule its ID and class, the other
// turns a switch word into bits. RuleId and RuleClass find a rule by its position in the enum,
// while Switches::apply searches the words by name. The class joins the two sides, as
// Switches::reports decides from it whether the current bits silence a finding.
struct RuleInfo
{
    std::string_view id;
    DiagClass cls;
};

constexpr DiagClass Y = DiagClass::Syn;
constexpr DiagClass E = DiagClass::Sem;
constexpr DiagClass G = DiagClass::Game;
constexpr DiagClass O = DiagClass::Opt;

// Rows must follow the order of the enum, since its value is the index: S14Sem is 24 and finds the
// second "S14" row, right after S14Syn's, so one ID has two classes. A row left out would still
// build and leave an empty ID at the end.
constexpr std::array<RuleInfo, static_cast<std::size_t>(Rule::Count)> kRules = {{
    {"L1", Y},  {"L2", Y},  {"L4", Y},  {"L5", Y},  {"L6", Y},  {"L7", Y},  {"L8", E},  {"L9", Y},
    {"L10", Y}, {"S0", Y},  {"S1", Y},  {"S2", Y},  {"S3", E},  {"S4", Y},  {"S5", E},  {"S6", Y},
    {"S7", Y},  {"S8", Y},  {"S9", Y},  {"S10", Y}, {"S11", Y}, {"S12", Y}, {"S13", Y}, {"S14", Y},
    {"S14", E}, {"S15", Y}, {"S16", E}, {"S17", Y}, {"S18", Y}, {"S19", E}, {"N1", E},  {"N2", E},
    {"N3", E},  {"N4", E},  {"N5", E},  {"N6", E},  {"N7", E},  {"N8", E},  {"T1", E},  {"T2", E},
    {"T3", E},  {"T4", E},  {"T5", E},  {"T6", E},  {"T7", E},  {"C1", E},  {"C2", E},  {"C3", E},
    {"C4", G},  {"R1", E},  {"R2", E},  {"R3", E},  {"R4", E},  {"K1", Y},  {"K2", E},  {"K3", E},
    {"K4", E},  {"K5", Y},  {"A1", Y},  {"A2", E},  {"A3", E},  {"A4", E},  {"A5", Y},  {"A6", E},
    {"D1", E},  {"D2", G},  {"D4", E},  {"I1", E},  {"I2", E},  {"I3", E},  {"I4", E},  {"G1", G},
    {"O2", O},  {"O3", O},  {"O4", O},  {"O5", O},  {"O6", O},  {"O7", O},  {"O8", O},
}};

struct SwitchWord
{
    std::string_view name;
    std::uint16_t bits;
};

// A word may stand for several bits: oldpatch covers 1, 2, 32 and 64, so from zero `+oldpatch`
// gives 99 and `-filter` after it leaves 97.
constexpr std::array<SwitchWord, 12> kSwitchWords = {{
    {"rb"sv, Switches::kReturnBug},
    {"filter"sv, Switches::kFilter},
    {"shadow"sv, Switches::kShadow},
    {"checkglobalsinit"sv, Switches::kCheckGlobalsInit},
    {"checkstringhash"sv, Switches::kCheckStringHash},
    {"nomodulooperator"sv, Switches::kNoModuloOperator},
    {"checklongnames"sv, Switches::kCheckLongNames},
    {"checknumberliterals"sv, Switches::kCheckNumberLiterals},
    {"noruntimeerror"sv, Switches::kNoRuntimeError},
    {"nosemanticerror"sv, Switches::kNoSemanticError},
    {"nosyntaxerror"sv, Switches::kNoSyntaxError},
    {"oldpatch"sv, Switches::kReturnBug | Switches::kFilter | Switches::kNoModuloOperator |
                       Switches::kCheckLongNames},
}};

} // namespace

// The index is not checked, so Rule::Count must not be passed.
std::string_view RuleId(Rule rule)
{
    return kRules[static_cast<std::size_t>(rule)].id;
}

DiagClass RuleClass(Rule rule)
{
    return kRules[static_cast<std::size_t>(rule)].cls;
}

std::string_view ClassName(DiagClass cls)
{
    switch (cls) {
    case DiagClass::Syn:
        return "SYN";
    case DiagClass::Sem:
        return "SEM";
    case DiagClass::Game:
        return "GAME";
    case DiagClass::Opt:
        return "OPT";
    }
    return "SYN";
}

bool Switches::apply(std::string_view word)
{
    // The length is tested first, so that word[0] is not read from an empty word.
    if (word.size() < 2 || (word[0] != '+' && word[0] != '-'))
        return false;
    const std::string_view name = word.substr(1);
    for (const auto& s : kSwitchWords) {
        if (s.name != name)
            continue;
        if (word[0] == '+')
            bits = static_cast<std::uint16_t>(bits | s.bits);
        else
            bits = static_cast<std::uint16_t>(bits & ~s.bits);
        return true;
    }
    return false;
}

bool Switches::reports(DiagClass cls) const
{
    switch (cls) {
    case DiagClass::Syn:
        return !has(kNoSyntaxError);
    case DiagClass::Sem:
        return !has(kNoSemanticError);
    case DiagClass::Game:
        return !has(kNoRuntimeError);
    // No bit silences this class.
    case DiagClass::Opt:
        return true;
    }
    return true;
}

} // namespace jass
