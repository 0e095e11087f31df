globals
    unit u = null
endglobalsif x != y then

  // note
endif