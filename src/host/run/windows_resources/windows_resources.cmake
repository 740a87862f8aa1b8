# A Windows program's resources from the templates beside this file: the
# program's icon (data/windows/linetrail.ico, made by
# tools/icon/make-windows-icon), its version from the project's, and its
# manifest.
#
#   linetrail_windows_resources(<target> <file name> <description> [<more resource script>])
function(linetrail_windows_resources target file description)
  set(LINETRAIL_RC_FILE ${file})
  set(LINETRAIL_RC_DESCRIPTION ${description})
  get_filename_component(LINETRAIL_RC_INTERNAL_NAME ${file} NAME_WE)
  if(file MATCHES "\\.scr$")
    set(LINETRAIL_RC_INTERNAL_NAME ${LINETRAIL_RC_INTERNAL_NAME}-screensaver)
  endif()
  set(LINETRAIL_RC_VERSION_DOTS ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(LINETRAIL_RC_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(LINETRAIL_RC_ICON ${PROJECT_SOURCE_DIR}/data/windows/linetrail.ico)
  set(LINETRAIL_RC_EXTRA "")
  if(ARGC GREATER 3)
    string(REPLACE "\\n" "\n" LINETRAIL_RC_EXTRA "${ARGV3}")
  endif()
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(LINETRAIL_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${here}/linetrail.manifest.in ${LINETRAIL_RC_MANIFEST} @ONLY)
  configure_file(${here}/linetrail.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${LINETRAIL_RC_ICON};${LINETRAIL_RC_MANIFEST}")
endfunction()
