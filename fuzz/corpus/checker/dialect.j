library L
//! textmacro X
function f takes nothing returns nothing
endfunction
endlibrary
