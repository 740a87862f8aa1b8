# linetrail_add_com(<target> <FILE.COM> <sources>...)
#
# Builds the sources with GCC's 16-bit mode into an ELF image at offset 100h,
# checks that nothing from a runtime library is in it, and writes the flat
# image as <FILE.COM> into the current binary directory. The start-up code and
# the memory functions are added here. The target's COM_FILE property holds
# the path of the result.
include_guard(GLOBAL)

set(LINETRAIL_DOS_DIR ${CMAKE_CURRENT_LIST_DIR})

if(NOT TARGET linetrail_warnings)
  add_library(linetrail_warnings INTERFACE)
  target_compile_options(linetrail_warnings INTERFACE -Wall -Wextra -Wpedantic)
endif()

# Real mode on a 386: 32-bit code in 16-bit segments (-m16), no runtime, no
# heap, no unwinding. Many 386 and 486SX machines have no maths coprocessor,
# so the compiler must not use one (-mno-80387): floating point would need a
# runtime library, which the image check refuses. The memory functions are
# ours, so the compiler must not turn loops into calls of them.
add_library(linetrail_dos_flags INTERFACE)
target_compile_options(linetrail_dos_flags INTERFACE
  -m16 -march=i386 -mno-80387 -ffreestanding -nostdlib
  $<$<COMPILE_LANGUAGE:CXX>:-std=c++20 -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -Os -fno-pie -fno-pic
    -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector
    -fno-tree-loop-distribute-patterns -ffunction-sections -fdata-sections -mregparm=3>)
target_include_directories(linetrail_dos_flags INTERFACE ${LINETRAIL_DOS_DIR}/..)
target_compile_definitions(linetrail_dos_flags INTERFACE LINETRAIL_PLATFORM_DOS)
target_link_options(linetrail_dos_flags INTERFACE
  -m16 -nostdlib -static -no-pie
  LINKER:-T,${LINETRAIL_DOS_DIR}/linetrail_com.ld
  LINKER:--gc-sections LINKER:--build-id=none LINKER:-z,noexecstack LINKER:--no-warn-rwx-segments)

function(linetrail_add_com target com_file)
  set(LINETRAIL_DOS_DIR ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(elf ${target}.elf)
  add_executable(${elf}
    ${LINETRAIL_DOS_DIR}/start.S
    ${LINETRAIL_DOS_DIR}/freestanding_memory.cpp
    ${ARGN})
  target_link_libraries(${elf} PRIVATE linetrail_dos_flags linetrail_warnings)
  target_link_options(${elf} PRIVATE LINKER:-Map=$<TARGET_FILE:${elf}>.map)
  set_target_properties(${elf} PROPERTIES
    LINK_DEPENDS ${LINETRAIL_DOS_DIR}/linetrail_com.ld
    POSITION_INDEPENDENT_CODE OFF)

  set(com ${CMAKE_CURRENT_BINARY_DIR}/${com_file})
  add_custom_command(OUTPUT ${com}
    COMMAND ${CMAKE_COMMAND} -DELF=$<TARGET_FILE:${elf}> -DMAP=$<TARGET_FILE:${elf}>.map
      -DNM=${CMAKE_NM} -DOBJCOPY=${CMAKE_OBJCOPY} -DCOM=${com}
      -P ${LINETRAIL_DOS_DIR}/make_com.cmake
    DEPENDS ${elf} ${LINETRAIL_DOS_DIR}/make_com.cmake
    COMMENT "Writing ${com_file}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${com})
  set_target_properties(${target} PROPERTIES COM_FILE ${com})
endfunction()
