// A made-up JASS API for the word-list tool's test: types, constants, natives, functions.
type agent extends handle
type widget   extends  agent   // units and items
type	hero	extends	widget

globals
    constant integer MAX_HEROES = 12
    constant real    ARENA_SIZE=2048.0 // arena edge
    constant string  GREETING = "hi // not a comment"
    constant integer HERO_CODE = 'Hpal'
    integer notAConstant = 3
    constant integer = 5
endglobals

native SpawnHero takes integer kind, real x , real y returns hero
constant native CurrentHero takes nothing returns hero
native	ClearArena	takes	nothing	returns	nothing
native Broken takes integer
//native Commented takes nothing returns nothing

function HeroCount takes nothing returns integer
    local integer n = 0
    // function Fake takes nothing returns nothing
    return n
endfunction

function MoveHero takes hero h, real x, real y returns nothing
    call SpawnHero(1, x, y)
endfunction
function MoveHero takes hero h, real x, real y returns nothing
