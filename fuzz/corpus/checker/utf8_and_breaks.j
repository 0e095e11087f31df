globals
    string greeting = "你好，世界"
    string note = "строка
вторая"
    integer code = 'été'
endglobals
function Greet takes player p returns nothing
    if GetPlayerId(p) == 0 then
        if true then
            loop
                exitwhen true
                call DisplayTextToPlayer(p, 0, 0, greeting + " — " + note)
            endloop
        endif
    endif // 注释
endfunction
