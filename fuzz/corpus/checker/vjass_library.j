library Missiles initializer Init requires Table
    globals
        private constant real PERIOD = 0.03125
    endglobals

    struct Missile
        real x
        real y
        static method create takes real x, real y returns thistype
            local thistype this = thistype.allocate()
            set this.x = x
            set this.y = y
            return this
        endmethod
    endstruct

    private function Init takes nothing returns nothing
        call Missile.create(0., 0.)
    endfunction
endlibrary
