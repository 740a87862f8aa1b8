# Read by CPack as it packs (CPACK_PROJECT_CONFIG_FILE), once per generator:
# the package's time stamps are the last commit's, as Debian's reproducible
# builds take them, so that the same commit packs to the same bytes whenever
# and wherever it is built. A SOURCE_DATE_EPOCH already set (a packager's
# own) is kept; outside a git checkout there is no commit to take it from.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(LINETRAIL_GIT git)
  if(LINETRAIL_GIT)
    execute_process(
      COMMAND "${LINETRAIL_GIT}" -C "${CPACK_LINETRAIL_SOURCE_DIR}" log -1 --format=%ct
      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
    endif()
  endif()
endif()
