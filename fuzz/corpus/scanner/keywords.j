IF If ENDIF EndFunction Player player1 if2 fi lacol if_ _if endfunctionx returns constant
