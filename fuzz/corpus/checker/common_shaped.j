//============================================================================
// Native types. All native functions take extended handle types when
// possible to help prevent passing bad values to native functions
//
type agent extends handle
type event extends agent
type player extends agent
type widget extends agent
type unit extends widget
type item extends widget
type force extends agent
type group extends agent
type trigger extends agent
type triggercondition extends agent
type triggeraction extends handle
type timer extends agent
type location extends agent
type boolexpr extends agent
type conditionfunc extends boolexpr
type filterfunc extends boolexpr
type eventid extends handle
type playerunitevent extends eventid
type unitstate extends handle
type effect extends agent
type sound extends agent

constant native ConvertPlayerUnitEvent takes integer i returns playerunitevent
constant native ConvertUnitState takes integer i returns unitstate

globals
//===================================================
// Game constants
//===================================================
    constant playerunitevent EVENT_PLAYER_UNIT_DEATH = ConvertPlayerUnitEvent(20)
    constant playerunitevent EVENT_PLAYER_UNIT_SPELL_EFFECT = ConvertPlayerUnitEvent(274)
    constant unitstate UNIT_STATE_LIFE = ConvertUnitState(0)
    constant unitstate UNIT_STATE_MANA = ConvertUnitState(2)

    // Unit states, group 0
    constant unitstate UNIT_STATE_EXTRA_0 = ConvertUnitState(3)
    constant unitstate UNIT_STATE_EXTRA_1 = ConvertUnitState(4)
    constant unitstate UNIT_STATE_EXTRA_2 = ConvertUnitState(5)
    constant unitstate UNIT_STATE_EXTRA_3 = ConvertUnitState(6)
    constant unitstate UNIT_STATE_EXTRA_4 = ConvertUnitState(7)
    constant unitstate UNIT_STATE_EXTRA_5 = ConvertUnitState(8)
    constant unitstate UNIT_STATE_EXTRA_6 = ConvertUnitState(9)
    constant unitstate UNIT_STATE_EXTRA_7 = ConvertUnitState(10)
    constant unitstate UNIT_STATE_EXTRA_8 = ConvertUnitState(11)
    constant unitstate UNIT_STATE_EXTRA_9 = ConvertUnitState(12)
    constant unitstate UNIT_STATE_EXTRA_10 = ConvertUnitState(13)
    constant unitstate UNIT_STATE_EXTRA_11 = ConvertUnitState(14)

    // Unit states, group 12
    constant unitstate UNIT_STATE_EXTRA_12 = ConvertUnitState(15)
    constant unitstate UNIT_STATE_EXTRA_13 = ConvertUnitState(16)
    constant unitstate UNIT_STATE_EXTRA_14 = ConvertUnitState(17)
    constant unitstate UNIT_STATE_EXTRA_15 = ConvertUnitState(18)
    constant unitstate UNIT_STATE_EXTRA_16 = ConvertUnitState(19)
    constant unitstate UNIT_STATE_EXTRA_17 = ConvertUnitState(20)
    constant unitstate UNIT_STATE_EXTRA_18 = ConvertUnitState(21)
endglobals


native Player takes integer number returns player
native GetLocalPlayer takes nothing returns player
native GetPlayerId takes player whichPlayer returns integer
native IsPlayerInForce takes player whichPlayer, force whichForce returns boolean
native CreateForce takes nothing returns force
native CreateUnit takes player id, integer unitid, real x, real y, real face returns unit
native KillUnit takes unit whichUnit returns nothing
native GetUnitX takes unit whichUnit returns real
native GetUnitY takes unit whichUnit returns real
native SetUnitX takes unit whichUnit, real newX returns nothing
native GetUnitLoc takes unit whichUnit returns location
native SetUnitPositionLoc takes unit whichUnit, location whichLocation returns nothing
native Location takes real x, real y returns location
native RemoveLocation takes location whichLocation returns nothing
native GetLocationX takes location whichLocation returns real
native GetUnitState takes unit whichUnit, unitstate whichUnitState returns real
native SetUnitState takes unit whichUnit, unitstate whichUnitState, real newVal returns nothing
native CreateTrigger takes nothing returns trigger
native TriggerRegisterPlayerUnitEvent takes trigger whichTrigger, player whichPlayer, playerunitevent whichPlayerUnitEvent, boolexpr filter returns event
native TriggerAddCondition takes trigger whichTrigger, boolexpr condition returns triggercondition
native TriggerAddAction takes trigger whichTrigger, code actionFunc returns triggeraction
native Condition takes code func returns conditionfunc
native GetTriggerUnit takes nothing returns unit
native GetSpellAbilityId takes nothing returns integer
native UnitAddAbility takes unit whichUnit, integer abilityId returns boolean
native DisplayTextToPlayer takes player toPlayer, real x, real y, string message returns nothing
native I2S takes integer i returns string
native R2I takes real r returns integer
native GetRandomInt takes integer lowBound, integer highBound returns integer
native CreateGroup takes nothing returns group
native GroupAddUnit takes group whichGroup, unit whichUnit returns boolean
native CreateTimer takes nothing returns timer
native TimerStart takes timer whichTimer, real timeout, boolean periodic, code handlerFunc returns nothing
native AddSpecialEffectTarget takes string modelName, widget targetWidget, string attachPointName returns effect
native DestroyEffect takes effect whichEffect returns nothing
native IssuePointOrder takes unit whichUnit, string order, real x, real y returns boolean

//============================================================================
// Natives of group 0
//
native UnitFillerAction0 takes unit whichUnit, integer level, real amount returns boolean
native GetFillerValue1 takes player whichPlayer returns integer
constant native FillerConstant2 takes integer i returns integer
native UnitFillerAction3 takes unit whichUnit, integer level, real amount returns boolean
native GetFillerValue4 takes player whichPlayer returns integer
constant native FillerConstant5 takes integer i returns integer
native UnitFillerAction6 takes unit whichUnit, integer level, real amount returns boolean
native GetFillerValue7 takes player whichPlayer returns integer
constant native FillerConstant8 takes integer i returns integer
native UnitFillerAction9 takes unit whichUnit, integer level, real amount returns boolean

//============================================================================
// Natives of group 10
//
native GetFillerValue10 takes player whichPlayer returns integer
constant native FillerConstant11 takes integer i returns integer
native UnitFillerAction12 takes unit whichUnit, integer level, real amount returns boolean
native GetFillerValue13 takes player whichPlayer returns integer
