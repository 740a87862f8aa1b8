# What the Windows build hands out: a zip with both programs and their
# texts, and the installer. The texts are the CRLF .txt files every Windows
# editor opens.
set(LINETRAIL_WINDOWS_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
# The installer gathers its files in a folder of its own: the two steps may
# run at once, and makensis must never pack a program still being copied.
set(LINETRAIL_WINDOWS_SETUP_DIR ${CMAKE_BINARY_DIR}/setup-files)
set(LINETRAIL_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/linetrail-${PROJECT_VERSION}-windows-x64.zip)
set(LINETRAIL_WINDOWS_SETUP ${CMAKE_BINARY_DIR}/linetrail-${PROJECT_VERSION}-setup.exe)

foreach(text README LICENSE)
  if(text STREQUAL README)
    set(from ${PROJECT_SOURCE_DIR}/data/windows/README.txt)
  else()
    set(from ${PROJECT_SOURCE_DIR}/LICENSE)
  endif()
  file(READ ${from} content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  string(REPLACE "VERSION" "${PROJECT_VERSION}" content "${content}")
  file(WRITE ${LINETRAIL_WINDOWS_PACKAGE_DIR}/${text}.txt "${content}")
  file(WRITE ${LINETRAIL_WINDOWS_SETUP_DIR}/${text}.txt "${content}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${from})
endforeach()

# The libretro core too, where libretro.h was found: RetroArch on Windows
# loads the DLL from its cores folder and reads the .info beside the others.
set(zipped_programs linetrail linetrail_launcher linetrail_saver)
set(zipped_files linetrail.exe linetrailw.exe linetrail.scr)
set(zipped_extras)
if(TARGET linetrail_libretro)
  list(APPEND zipped_programs linetrail_libretro)
  list(APPEND zipped_files linetrail_libretro.dll linetrail_libretro.info)
  set(libretro_info ${PROJECT_SOURCE_DIR}/src/host/frontends/libretro/linetrail_libretro.info)
  set(zipped_extras COMMAND ${CMAKE_COMMAND} -E copy ${libretro_info} ${LINETRAIL_WINDOWS_PACKAGE_DIR})
endif()
list(TRANSFORM zipped_programs PREPEND "$<TARGET_FILE:" OUTPUT_VARIABLE zipped_program_files)
list(TRANSFORM zipped_program_files APPEND ">")

add_custom_command(OUTPUT ${LINETRAIL_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy ${zipped_program_files} ${LINETRAIL_WINDOWS_PACKAGE_DIR}
  ${zipped_extras}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${LINETRAIL_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${LINETRAIL_WINDOWS_ZIP} --format=zip
    ${zipped_files} README.txt LICENSE.txt
  WORKING_DIRECTORY ${LINETRAIL_WINDOWS_PACKAGE_DIR}
  DEPENDS ${zipped_programs} ${libretro_info} ${PROJECT_SOURCE_DIR}/data/windows/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
  VERBATIM)
add_custom_target(linetrail_windows_zip ALL DEPENDS ${LINETRAIL_WINDOWS_ZIP})

find_program(LINETRAIL_MAKENSIS makensis)
if(LINETRAIL_MAKENSIS)
  add_custom_command(OUTPUT ${LINETRAIL_WINDOWS_SETUP}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:linetrail> $<TARGET_FILE:linetrail_launcher>
      $<TARGET_FILE:linetrail_saver> ${LINETRAIL_WINDOWS_SETUP_DIR}
    COMMAND ${LINETRAIL_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DFILES=${LINETRAIL_WINDOWS_SETUP_DIR}
      -DOUTFILE=${LINETRAIL_WINDOWS_SETUP} ${PROJECT_SOURCE_DIR}/data/windows/linetrail.nsi
    DEPENDS linetrail linetrail_launcher linetrail_saver ${PROJECT_SOURCE_DIR}/data/windows/linetrail.nsi
      ${PROJECT_SOURCE_DIR}/data/windows/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
    VERBATIM)
  add_custom_target(linetrail_windows_setup ALL DEPENDS ${LINETRAIL_WINDOWS_SETUP})
else()
  message(WARNING "makensis is missing (scripts/install-deps windows installs it): no Windows installer")
endif()
