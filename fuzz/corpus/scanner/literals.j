set s = "unclosed
'abc
set r = 'hfoo' + "a""b" // tail
"x\" y" '' ""
