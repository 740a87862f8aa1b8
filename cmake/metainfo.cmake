# Writes the installed AppStream metainfo from data/metainfo's, adding the
# screenshot when an address for it is given. Software centres show only
# screenshots they can fetch from the web, and the project has no web site
# of its own, so by default there is none; whoever publishes the screenshot
# the build makes (LINETRAIL_SCREENSHOT_URL, an https address) gets it listed.
#   cmake -DSOURCE=... -DOUTPUT=... [-DSCREENSHOT_URL=https://... -DWIDTH=N -DHEIGHT=N] -P metainfo.cmake
file(READ ${SOURCE} metainfo)
set(placeholder "  <!-- The screenshot, when the build is told where it is published. -->\n")
string(FIND "${metainfo}" "${placeholder}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SOURCE} has no place for the screenshot")
endif()
set(screenshots "")
if(SCREENSHOT_URL)
  if(NOT SCREENSHOT_URL MATCHES "^https://")
    message(FATAL_ERROR "LINETRAIL_SCREENSHOT_URL must be an https address, not ${SCREENSHOT_URL}")
  endif()
  string(CONCAT screenshots
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>The line trail on the four-colour screen</caption>\n"
    "      <image type=\"source\" width=\"${WIDTH}\" height=\"${HEIGHT}\">${SCREENSHOT_URL}</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()
string(REPLACE "${placeholder}" "${screenshots}" metainfo "${metainfo}")
file(WRITE ${OUTPUT}.new "${metainfo}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
