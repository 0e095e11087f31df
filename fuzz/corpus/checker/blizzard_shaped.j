//===========================================================================
// Blizzard.j ( define Jass2 functions that need to be in every map script )
//===========================================================================

globals
    constant real      bj_PI                 = 3.14159
    constant integer   bj_MAX_PLAYER_SLOTS   = 16
    force              bj_FORCE_ALL_PLAYERS  = null
    integer            bj_forLoopAIndex      = 0
    unit               bj_lastCreatedUnit    = null
    effect             bj_lastCreatedEffect  = null
    integer            bj_callCount          = 0
    integer            bj_filler0           = 0
    integer            bj_filler1           = 1
    integer            bj_filler2           = 2
    real array         bj_fillerArray3
    integer            bj_filler4           = 4
    integer            bj_filler5           = 5
    integer            bj_filler6           = 6
    real array         bj_fillerArray7
endglobals

function GetPlayersAll takes nothing returns force
    return bj_FORCE_ALL_PLAYERS
endfunction

function DisplayTextToForce takes force toForce, string message returns nothing
    if (IsPlayerInForce(GetLocalPlayer(), toForce)) then
        // Use only local code (no net traffic) within this block to avoid desyncs.
        call DisplayTextToPlayer(GetLocalPlayer(), 0, 0, message)
    endif
endfunction

function TriggerRegisterAnyUnitEventBJ takes trigger trig, playerunitevent whichEvent returns nothing
    local integer index

    set index = 0
    loop
        call TriggerRegisterPlayerUnitEvent(trig, Player(index), whichEvent, null)

        set index = index + 1
        exitwhen index == bj_MAX_PLAYER_SLOTS
    endloop
endfunction

function InitBlizzard takes nothing returns nothing
    set bj_FORCE_ALL_PLAYERS = CreateForce()
endfunction

//===========================================================================
function FillerUnitLifeBJ0 takes unit whichUnit, real amount returns real
    local real life = GetUnitState(whichUnit, UNIT_STATE_LIFE)
    if (life > amount) then
        call SetUnitState(whichUnit, UNIT_STATE_LIFE, life - amount)
    else
        set life = 0
    endif
    set bj_callCount = bj_callCount + 1
    return life
endfunction

//===========================================================================
function FillerUnitLifeBJ1 takes unit whichUnit, real amount returns real
    local real life = GetUnitState(whichUnit, UNIT_STATE_LIFE)
    if (life > amount) then
        call SetUnitState(whichUnit, UNIT_STATE_LIFE, life - amount)
    else
        set life = 0
    endif
    set bj_callCount = bj_callCount + 2
    return life
endfunction

//===========================================================================
function FillerUnitLifeBJ2 takes unit whichUnit, real amount returns real
    local real life = GetUnitState(whichUnit, UNIT_STATE_LIFE)
    if (life > amount) then
        call SetUnitState(whichUnit, UNIT_STATE_LIFE, life - amount)
    else
        set life = 0
    endif
    set bj_callCount = bj_callCount + 3
    return life
endfunction

//===========================================================================
function FillerUnitLifeBJ3 takes unit whichUnit, real amount returns real
    local real life = GetUnitState(whichUnit, UNIT_STATE_LIFE)
    if (life > amount) then
        call SetUnitState(whichUnit, UNIT_STATE_LIFE, life - amount)
    else
        set life = 0
    endif
    set bj_callCount = bj_callCount + 4
    return life
endfunction
