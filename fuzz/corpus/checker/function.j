function f takes integer a returns integer
    local unit u = Pick(a, 1.5)
    call Log("x")
    return a
endfunction
