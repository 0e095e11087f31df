function f takes nothing returns nothing
	call g()  
endfunction
