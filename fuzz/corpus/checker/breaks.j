function f takes nothing returns integer// commentreturn 1endfunction
function g takes nothing returns string
return "a
b"
endfunction