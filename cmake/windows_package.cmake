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

add_custom_command(OUTPUT ${LINETRAIL_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:linetrail> $<TARGET_FILE:linetrail_launcher>
    $<TARGET_FILE:linetrail_saver> ${LINETRAIL_WINDOWS_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${LINETRAIL_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${LINETRAIL_WINDOWS_ZIP} --format=zip
    linetrail.exe linetrailw.exe linetrail.scr README.txt LICENSE.txt
  WORKING_DIRECTORY ${LINETRAIL_WINDOWS_PACKAGE_DIR}
  DEPENDS linetrail linetrail_launcher linetrail_saver ${PROJECT_SOURCE_DIR}/data/windows/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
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
