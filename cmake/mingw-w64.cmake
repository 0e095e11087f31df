# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers, the variant with POSIX
# threads (std::thread, std::mutex), into static executables: no compiler run-time DLL to ship.
#
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DCMAKE_BUILD_TYPE=RelWithDebInfo
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(JASS_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${JASS_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${JASS_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${JASS_MINGW_TRIPLE}-windres)

# Headers and libraries come from the cross compiler's own tree only; programs run here.
set(CMAKE_FIND_ROOT_PATH /usr/${JASS_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
