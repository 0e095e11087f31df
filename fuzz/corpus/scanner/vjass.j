library Seeds initializer Init requires Base, optional Extra /* a /* nested */
   comment over lines */
    globals
        private key KEY
        private constant integer MAX = 8190
    endglobals
    //! textmacro FIELD takes TYPE, NAME
        $TYPE$ $NAME$ = 0 // the field $NAME$
        method get$NAME$ takes nothing returns $TYPE$
            return this.$NAME$ + S2I("$NAME$\"") // '$A$'
        endmethod
    //! endtextmacro
    private struct Node extends array
        //! runtextmacro FIELD("integer", "count")
        static method operator [] takes integer i returns thistype
            return thistype(i:table) /* x */ + .5
        endmethod
    endstruct
    private function Init takes nothing returns nothing
        call BJDebugMsg(SCOPE_PREFIX + I2S(Node[3].count) + "/*" + '/*' */)
        if LIBRARY_Extra and DEBUG_MODE then
        endif
    endfunction
endlibrary
/* api *///! novjass
Notes: call Init() /* c
//! endnovjass
*/
//! endnovjass
//! zinc
library Z { function f() -> integer { return 1; } }
//! endzinc
//! import "other.j"
