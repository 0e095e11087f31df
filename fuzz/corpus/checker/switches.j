//# +rb +checkstringhash
function h takes handle x returns integer
local integer a = StringHash("a")
return x
return 'ab'
endfunction
