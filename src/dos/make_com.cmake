# Turns a linked ELF image into a .COM file, after checking that the image
# holds only our own code: no undefined symbol, no runtime-library helper
# (they all have names that start with two underscores) and no library or
# start file among the linker's inputs. Run with -DELF= -DMAP= -DNM= -DOBJCOPY=
# -DCOM=.

execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm could not read ${ELF}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(problems "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ +[Uw] +(.+)$")
    list(APPEND problems "undefined: ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[0-9a-f]+ [A-Za-z] (__.+)$")
    # The linker script's own markers are the only such names we define.
    if(NOT CMAKE_MATCH_1 MATCHES "^__(bss_start|bss_end|image_end|stack_limit)$")
      list(APPEND problems "runtime helper: ${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()

file(STRINGS ${MAP} inputs REGEX "^LOAD ")
foreach(input IN LISTS inputs)
  if(input MATCHES "lib[a-z0-9_+]*\\.(a|so)|crt[a-z0-9]*\\.o")
    list(APPEND problems "library linked in: ${input}")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${ELF} is not self-contained:\n  ${text}")
endif()

execute_process(COMMAND ${OBJCOPY} -O binary ${ELF} ${COM}.tmp RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${COM}.tmp)
  message(FATAL_ERROR "objcopy could not write ${COM}")
endif()
file(SIZE ${COM}.tmp bytes)
file(RENAME ${COM}.tmp ${COM})
message(STATUS "${COM}: ${bytes} bytes")
