// The game-shaped scripts: fixed declarations the map calls, then numbered fillers of the same
// kinds until the size is reached.
#include "GameScriptGenerator.h"

#include <cstdint>
#include <string_view>

namespace bench {

namespace {

// A small xorshift generator whose whole state is one 32-bit word. The seed must not be 0: shifts
// and exclusive-ors of 0 give 0 again, so each draw would return 0.
class Random
{
public:
    explicit Random(std::uint32_t seed) : m_state(seed) {}
    // Advances the state and returns a value from 0 to n - 1; n must not be 0, as it is the
    // divisor. For example, below(5) gives 0 to 4.
    std::uint32_t below(std::uint32_t n)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state % n;
    }

private:
    std::uint32_t m_state;
};

// Appends lines, each ended by the script's line break.
class Lines
{
public:
    Lines(std::string& out, std::string_view lineEnd) : m_out(out), m_end(lineEnd) {}
    template <typename... Parts> void operator()(const Parts&... parts)
    {
        (m_out.append(parts), ...);
        m_out.append(m_end);
    }

private:
    // A reference, not a copy: text added straight to the string between two calls, as
    // AppendWithCrLf does, lands in the order written. The string must outlive this object.
    std::string& m_out;
    std::string_view m_end;
};

// A parent type stands above the types that extend it, since JASS reads declarations from top to
// bottom: widget comes before unit and item, boolexpr before conditionfunc. Keep that order when
// adding a type.
constexpr std::string_view kTypes = "type agent extends handle\n"
                                    "type event extends agent\n"
                                    "type player extends agent\n"
                                    "type widget extends agent\n"
                                    "type unit extends widget\n"
                                    "type item extends widget\n"
                                    "type force extends agent\n"
                                    "type group extends agent\n"
                                    "type trigger extends agent\n"
                                    "type triggercondition extends agent\n"
                                    "type triggeraction extends handle\n"
                                    "type timer extends agent\n"
                                    "type location extends agent\n"
                                    "type boolexpr extends agent\n"
                                    "type conditionfunc extends boolexpr\n"
                                    "type filterfunc extends boolexpr\n"
                                    "type eventid extends handle\n"
                                    "type playerunitevent extends eventid\n"
                                    "type unitstate extends handle\n"
                                    "type effect extends agent\n"
                                    "type sound extends agent\n";

// Holds the natives that the Blizzard and map generators call, along with others that only add
// variety. Removing one of the called natives, or changing its parameters, would make those
// scripts fail their check, and the whole-process benchmark stops unless the check exits with 0.
constexpr std::string_view kNatives =
    "native Player takes integer number returns player\n"
    "native GetLocalPlayer takes nothing returns player\n"
    "native GetPlayerId takes player whichPlayer returns integer\n"
    "native IsPlayerInForce takes player whichPlayer, force whichForce returns boolean\n"
    "native CreateForce takes nothing returns force\n"
    "native CreateUnit takes player id, integer unitid, real x, real y, real face returns unit\n"
    "native KillUnit takes unit whichUnit returns nothing\n"
    "native GetUnitX takes unit whichUnit returns real\n"
    "native GetUnitY takes unit whichUnit returns real\n"
    "native SetUnitX takes unit whichUnit, real newX returns nothing\n"
    "native GetUnitLoc takes unit whichUnit returns location\n"
    "native SetUnitPositionLoc takes unit whichUnit, location whichLocation returns nothing\n"
    "native Location takes real x, real y returns location\n"
    "native RemoveLocation takes location whichLocation returns nothing\n"
    "native GetLocationX takes location whichLocation returns real\n"
    "native GetUnitState takes unit whichUnit, unitstate whichUnitState returns real\n"
    "native SetUnitState takes unit whichUnit, unitstate whichUnitState, real newVal returns "
    "nothing\n"
    "native CreateTrigger takes nothing returns trigger\n"
    "native TriggerRegisterPlayerUnitEvent takes trigger whichTrigger, player whichPlayer, "
    "playerunitevent whichPlayerUnitEvent, boolexpr filter returns event\n"
    "native TriggerAddCondition takes trigger whichTrigger, boolexpr condition returns "
    "triggercondition\n"
    "native TriggerAddAction takes trigger whichTrigger, code actionFunc returns triggeraction\n"
    "native Condition takes code func returns conditionfunc\n"
    "native GetTriggerUnit takes nothing returns unit\n"
    "native GetSpellAbilityId takes nothing returns integer\n"
    "native UnitAddAbility takes unit whichUnit, integer abilityId returns boolean\n"
    "native DisplayTextToPlayer takes player toPlayer, real x, real y, string message returns "
    "nothing\n"
    "native I2S takes integer i returns string\n"
    "native R2I takes real r returns integer\n"
    "native GetRandomInt takes integer lowBound, integer highBound returns integer\n"
    "native CreateGroup takes nothing returns group\n"
    "native GroupAddUnit takes group whichGroup, unit whichUnit returns boolean\n"
    "native CreateTimer takes nothing returns timer\n"
    "native TimerStart takes timer whichTimer, real timeout, boolean periodic, code handlerFunc "
    "returns nothing\n"
    "native AddSpecialEffectTarget takes string modelName, widget targetWidget, string "
    "attachPointName returns effect\n"
    "native DestroyEffect takes effect whichEffect returns nothing\n"
    "native IssuePointOrder takes unit whichUnit, string order, real x, real y returns boolean\n";

// The game's scripts end lines with CR LF; the fixed parts above are written with LF.
void AppendWithCrLf(std::string& out, std::string_view text)
{
    // Puts a CR before each LF, so the text must come with bare LFs: a CR LF already in it would
    // turn into CR CR LF.
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
}

} // namespace

// Writes the types, the constants up to a quarter of the size, the natives the other scripts need,
// then filler natives until approxBytes is reached. The size is tested before each filler, so the
// result ends slightly over it, and a very small approxBytes still gets the whole fixed part.
std::string GenerateCommonScript(std::size_t approxBytes)
{
    std::string s;
    s.reserve(approxBytes + 4096);
    Lines line(s, "\r\n");
    line("//============================================================================");
    line("// Native types. All native functions take extended handle types when");
    line("// possible to help prevent passing bad values to native functions");
    line("//");
    AppendWithCrLf(s, kTypes);
    line("");
    // These two stand before the globals block because the constants in it call them in their
    // initial values.
    line("constant native ConvertPlayerUnitEvent takes integer i returns playerunitevent");
    line("constant native ConvertUnitState takes integer i returns unitstate");
    line("");
    line("globals");
    line("//===================================================");
    line("// Game constants");
    line("//===================================================");
    line("    constant playerunitevent EVENT_PLAYER_UNIT_DEATH = ConvertPlayerUnitEvent(20)");
    line("    constant playerunitevent EVENT_PLAYER_UNIT_SPELL_EFFECT = "
         "ConvertPlayerUnitEvent(274)");
    line("    constant unitstate UNIT_STATE_LIFE = ConvertUnitState(0)");
    line("    constant unitstate UNIT_STATE_MANA = ConvertUnitState(2)");
    // A quarter of the script is constants, as in the game's.
    for (int i = 0; s.size() < approxBytes / 4; ++i) {
        const std::string n = std::to_string(i);
        if (i % 12 == 0) {
            line("");
            line("    // Unit states, group " + n);
        }
        // The offset of 3 keeps the filler values clear of the 0 and 2 used above:
        // UNIT_STATE_EXTRA_0 gets 3, UNIT_STATE_EXTRA_1 gets 4.
        line("    constant unitstate UNIT_STATE_EXTRA_" + n + " = ConvertUnitState(" +
             std::to_string(i + 3) + ")");
    }
    line("endglobals");
    line("");
    AppendWithCrLf(s, kNatives);
    for (int i = 0; s.size() < approxBytes; ++i) {
        const std::string n = std::to_string(i);
        if (i % 10 == 0) {
            line("");
            line("//============================================================================");
            line("// Natives of group " + n);
            line("//");
        }
        // The three kinds take turns, and the running number keeps each name unique: 0 gives
        // UnitFillerAction0, 1 gives GetFillerValue1, 2 gives FillerConstant2, 3 gives
        // UnitFillerAction3. A heading comes before every tenth one.
        switch (i % 3) {
        case 0:
            line("native UnitFillerAction" + n +
                 " takes unit whichUnit, integer level, real amount returns boolean");
            break;
        case 1:
            line("native GetFillerValue" + n + " takes player whichPlayer returns integer");
            break;
        default:
            line("constant native FillerConstant" + n + " takes integer i returns integer");
            break;
        }
    }
    return s;
}

// Writes globals up to a tenth of the size, the functions that the map script calls, then filler
// functions up to approxBytes. It uses types, natives and constants from GenerateCommonScript, so
// a checker must load that script first.
std::string GenerateBlizzardScript(std::size_t approxBytes)
{
    std::string s;
    s.reserve(approxBytes + 4096);
    Lines line(s, "\r\n");
    line("//===========================================================================");
    line("// Blizzard.j ( define Jass2 functions that need to be in every map script )");
    line("//===========================================================================");
    line("");
    line("globals");
    line("    constant real      bj_PI                 = 3.14159");
    line("    constant integer   bj_MAX_PLAYER_SLOTS   = 16");
    line("    force              bj_FORCE_ALL_PLAYERS  = null");
    line("    integer            bj_forLoopAIndex      = 0");
    line("    unit               bj_lastCreatedUnit    = null");
    line("    effect             bj_lastCreatedEffect  = null");
    line("    integer            bj_callCount          = 0");
    for (int i = 0; s.size() < approxBytes / 10; ++i) {
        const std::string n = std::to_string(i);
        // Every fourth filler (3, 7, 11 and so on) is an array, which JASS declares without an
        // initial value; the others are integers that start at their own number.
        if (i % 4 == 3)
            line("    real array         bj_fillerArray" + n);
        else
            line("    integer            bj_filler" + n + "           = " + std::to_string(i));
    }
    line("endglobals");
    line("");
    line("function GetPlayersAll takes nothing returns force");
    line("    return bj_FORCE_ALL_PLAYERS");
    line("endfunction");
    line("");
    line("function DisplayTextToForce takes force toForce, string message returns nothing");
    line("    if (IsPlayerInForce(GetLocalPlayer(), toForce)) then");
    line("        // Use only local code (no net traffic) within this block to avoid desyncs.");
    line("        call DisplayTextToPlayer(GetLocalPlayer(), 0, 0, message)");
    line("    endif");
    line("endfunction");
    line("");
    line("function TriggerRegisterAnyUnitEventBJ takes trigger trig, playerunitevent whichEvent "
         "returns nothing");
    line("    local integer index");
    line("");
    // The exit test comes after the increment, so the generated loop registers players 0 to 15 and
    // leaves when index reaches 16.
    line("    set index = 0");
    line("    loop");
    line("        call TriggerRegisterPlayerUnitEvent(trig, Player(index), whichEvent, null)");
    line("");
    line("        set index = index + 1");
    line("        exitwhen index == bj_MAX_PLAYER_SLOTS");
    line("    endloop");
    line("endfunction");
    line("");
    line("function InitBlizzard takes nothing returns nothing");
    line("    set bj_FORCE_ALL_PLAYERS = CreateForce()");
    line("endfunction");
    // Each filler calls two natives and updates a shared global, so a checker has names to resolve
    // and types to compare in it. The number in the name prevents duplicate functions.
    for (int i = 0; s.size() < approxBytes; ++i) {
        const std::string n = std::to_string(i);
        line("");
        line("//===========================================================================");
        line("function FillerUnitLifeBJ" + n + " takes unit whichUnit, real amount returns real");
        line("    local real life = GetUnitState(whichUnit, UNIT_STATE_LIFE)");
        line("    if (life > amount) then");
        line("        call SetUnitState(whichUnit, UNIT_STATE_LIFE, life - amount)");
        line("    else");
        line("        set life = 0");
        line("    endif");
        // The added amount runs from 1 to 7 and starts over: filler 0 adds 1, filler 6 adds 7,
        // filler 7 adds 1.
        line("    set bj_callCount = bj_callCount + " + std::to_string(i % 7 + 1));
        line("    return life");
        line("endfunction");
    }
    return s;
}

// Writes a map script in one pass: globals, a random mix of struct allocators and triggers, then
// the unit list, the trigger registrations and main. Functions are written before the ones that
// use them, as JASS has no forward references. It calls into both API scripts, so it checks clean
// only together with them.
std::string GenerateSampleShapedMap(std::size_t approxBytes)
{
    std::string s;
    // The spare 8192 bytes leave room for the last block and for the closing functions, which are
    // written after the size test has ended the loop.
    s.reserve(approxBytes + 8192);
    Lines line(s, "\r");
    // The seed is fixed, so a given size yields the same script on each run and timings stay
    // comparable. Adding or removing a draw changes the choices that follow it.
    Random rng(0x5EED1234u);
    // How many of each kind of function at most, so that the globals block can declare their
    // variables up front: the functions of a trigger take about 1.4 KB, a compiled struct's 1 KB.
    // No comments: in lone-CR text a comment runs on to the next LF.
    const std::size_t triggers = approxBytes / 1300 + 1;
    // For a size of 1 MiB (1,048,576 bytes) these give 807 triggers and 583 structs. The loop
    // below stops at these limits, so no function refers to a global that was not declared; some
    // globals may stay unused.
    const std::size_t structs = approxBytes / 1800 + 1;

    line("globals");
    line("    unit udg_Hero = null");
    line("    integer udg_Counter = 0");
    line("    real array udg_Reals");
    line("    location udg_Point = null");
    line("    group udg_Group = null");
    line("    string udg_Text = \"\"");
    for (std::size_t t = 0; t < triggers; ++t)
        line("    trigger gg_trg_T", std::to_string(t), " = null");
    for (std::size_t k = 0; k < structs; ++k) {
        const std::string n = std::to_string(k);
        line("integer si__S", n, "_F=0");
        line("integer si__S", n, "_I=0");
        line("integer array si__S", n, "_V");
        line("real array s__S", n, "_x");
    }
    line("endglobals");

    line("function InitGlobals takes nothing returns nothing");
    line("    local integer i = 0");
    // The loop clears elements 0 and 1 of udg_Reals, the same two that the trigger actions write.
    line("    set i = 0");
    line("    loop");
    line("        exitwhen (i > 1)");
    line("        set udg_Reals[i] = 0");
    line("        set i = i + 1");
    line("    endloop");
    line("    set udg_Group = CreateGroup()");
    line("endfunction");

    // These count the blocks written so far and also number the next one, so names run from 0
    // without gaps.
    std::size_t nextTrigger = 0;
    std::size_t nextStruct = 0;
    std::size_t nextLongString = 120u << 10;
    // The list of trigger registrations at the end takes about 26 bytes a trigger.
    while (s.size() + nextTrigger * 26 < approxBytes &&
           (nextTrigger < triggers || nextStruct < structs)) {
        // While both kinds remain, a draw of 0 or 1 out of 0 to 4 picks a struct, two times in
        // five. When the triggers are used up a struct is forced, and when the structs are used up
        // the test fails without a draw. With the loop condition, this keeps both counters within
        // the declared globals.
        if (nextStruct < structs && (rng.below(5) < 2 || nextTrigger == triggers)) {
            // A struct's allocator as the vJASS compiler writes it: no indentation.
            const std::string n = std::to_string(nextStruct++);
            // The generated allocator keeps a free list: _F is its first entry, _V[this] links to
            // the next and _I is the highest number handed out. Two calls on an empty list return
            // 1 and 2. After 1 is destroyed, _F is 1 and _V[1] is 0, so the next call returns 1
            // again.
            line("function s__S", n, "_create takes nothing returns integer");
            line("local integer this=si__S", n, "_F");
            line("if (this!=0) then");
            line("set si__S", n, "_F=si__S", n, "_V[this]");
            line("else");
            line("set si__S", n, "_I=si__S", n, "_I+1");
            line("set this=si__S", n, "_I");
            line("endif");
            line("if (this>8190) then");
            line("return 0");
            line("endif");
            // -1 marks an entry in use, which the destroy function tests before it puts the entry
            // back on the free list; a second destroy of the same entry therefore returns early.
            line("set si__S", n, "_V[this]=-1");
            line("set s__S", n, "_x[this]=0.");
            line("return this");
            line("endfunction");
            line("function s__S", n, "_destroy takes integer this returns nothing");
            line("if this==null then");
            line("return");
            line("elseif (si__S", n, "_V[this]!=-1) then");
            line("return");
            line("endif");
            line("set si__S", n, "_V[this]=si__S", n, "_F");
            line("set si__S", n, "_F=this");
            line("endfunction");
            // One block per pass: the size is tested again before a trigger or another struct is
            // written.
            continue;
        }
        const std::string n = std::to_string(nextTrigger++);
        const std::string trg = "gg_trg_T" + n;
        line("function Trig_T", n, "_Conditions takes nothing returns boolean");
        // The draw gives 100 to 999, always three digits, so with the A the code has the four
        // characters of a JASS object code, such as 'A100' or 'A999'.
        line("    if (not (GetSpellAbilityId() == 'A", std::to_string(100 + rng.below(900)),
             "')) then");
        line("        return false");
        line("    endif");
        line("    return true");
        line("endfunction");
        line("function Trig_T", n, "_Actions takes nothing returns nothing");
        line("    local unit c = GetTriggerUnit()");
        line("    local real x = GetUnitX(c)");
        line("    set udg_Point = GetUnitLoc(c)");
        line("    call SetUnitPositionLoc(c, udg_Point)");
        line("    call RemoveLocation(udg_Point)");
        line("    if (udg_Counter > ", std::to_string(rng.below(20)), ") then");
        line("        set udg_Counter = 0");
        line("    else");
        line("        set udg_Counter = udg_Counter + 1");
        line("    endif");
        if (s.size() >= nextLongString) {
            // A string that spans an LF, as the few in the sample do.
            line("    call DisplayTextToForce(GetPlayersAll(), \"first\nsecond\")");
            // Moves on by one fixed step of 122,880 bytes per string, not from the current size,
            // so the spacing does not drift. If the text is already several steps ahead, as after
            // a long globals block, the next triggers each get such a string until the mark
            // catches up.
            nextLongString += 120u << 10;
        } else {
            line("    call DisplayTextToForce(GetPlayersAll(), \"TRIGSTR_", n, "\")");
        }
        line("    set udg_Reals[", std::to_string(rng.below(2)), "] = x");
        line("    set c = null");
        line("endfunction");
        // Comes after the conditions and actions functions because it names both as code values,
        // and they must be declared by then.
        line("function InitTrig_T", n, " takes nothing returns nothing");
        line("    set ", trg, " = CreateTrigger()");
        line("    call TriggerRegisterAnyUnitEventBJ(", trg, ", EVENT_PLAYER_UNIT_SPELL_EFFECT)");
        line("    call TriggerAddCondition(", trg, ", Condition(function Trig_T", n,
             "_Conditions))");
        line("    call TriggerAddAction(", trg, ", function Trig_T", n, "_Actions)");
        line("endfunction");
    }

    line("function CreateUnitsForPlayer0 takes nothing returns nothing");
    line("    local player p = Player(0)");
    line("    local unit u");
    for (int i = 0; i < 40; ++i)
        line("    set u = CreateUnit(p, 'hfoo', ", std::to_string(rng.below(4000)), ".0, -",
             std::to_string(rng.below(4000)), ".0, 270.000)");
    line("endfunction");
    line("function InitCustomTriggers takes nothing returns nothing");
    // Runs to the number of triggers written, not the number declared, since a call to a missing
    // InitTrig function would be an error. A line with a four-digit number, such as
    // InitTrig_T1234, takes 26 bytes with its indent and CR, the allowance that the loop above
    // sets aside.
    for (std::size_t t = 0; t < nextTrigger; ++t)
        line("    call InitTrig_T", std::to_string(t), "()");
    line("endfunction");
    line("function main takes nothing returns nothing");
    // InitBlizzard comes first because it creates the force that GetPlayersAll returns to the
    // trigger actions.
    line("    call InitBlizzard()");
    line("    call InitGlobals()");
    line("    call CreateUnitsForPlayer0()");
    line("    call InitCustomTriggers()");
    line("endfunction");
    return s;
}

} // namespace bench
