# Cross-compiles zarvo.exe (64-bit Windows) with Debian's MinGW-w64 toolchain.
#   cmake -G Ninja -S . -B build/mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix thread model (the "-posix" compilers) is needed for std::thread,
# std::mutex and std::condition_variable; the "-win32" ones lack them.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZARVO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${ZARVO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARVO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${ZARVO_MINGW_TRIPLE}-windres)
# The compiler names end in "-posix", so CMake would not guess these from them.
set(CMAKE_AR           ${ZARVO_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       ${ZARVO_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

# Headers and libraries come from the MinGW sysroot only; programs run on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZARVO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest (and add_custom_command with a target as command) start the .exe
# files through Wine, with a throw-away prefix inside the build folder.
get_filename_component(ZARVO_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${ZARVO_SOURCE_ROOT}/scripts/wine-run;--prefix;${CMAKE_BINARY_DIR}/wineprefix")
