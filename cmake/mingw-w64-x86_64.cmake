# Cross-building the Windows programs (x86-64) with Debian's MinGW-w64, the
# POSIX thread model so std::thread works as it does on Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LINETRAIL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LINETRAIL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LINETRAIL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LINETRAIL_MINGW_TRIPLE}-windres)

# Libraries and headers come from the cross root only, never from the build
# machine's /usr; programs (the build's own tools) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${LINETRAIL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
