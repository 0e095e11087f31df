function Trig_Init takes nothing returns nothing
    local integer i = 0
    loop
        exitwhen i >= 10
        call DisplayTextToPlayer(Player(0), 0.5, 1.25, "Count: " + I2S(i))
        set i = i + 1
    endloop
endfunction
