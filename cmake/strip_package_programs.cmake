# Run by CPack on the staged tree before it packs it: the programs and the
# libretro core lose the compiler's note of itself (.comment), as Debian's
# own packaging strips it beside the symbols; `strip` alone keeps it.
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*"
  "${CPACK_TEMPORARY_DIRECTORY}/usr/lib/*/libretro/*.so")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_OBJCOPY}" --remove-section=.comment "${program}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not take .comment out of ${program}")
  endif()
endforeach()
