globals
integer g = 1;
boolean b true
endglobals
function f takes nothing returns nothing
if g = 1 then
endloop
call Missing(
endfunction
