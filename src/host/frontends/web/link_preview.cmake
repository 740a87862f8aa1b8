# What a shared link to the page shows: the Open Graph and Twitter card
# tags in the page's head, and their picture, linetrail-preview.png beside
# the page, drawn at build time by the command's own --snapshot (a picture
# inlined as a data: address is one the sites that make previews ignore).
#
# LINETRAIL_SNAPSHOT_PROGRAM is a native linetrail to draw the picture with
# (this build makes none: it is the page's); without it the page has the
# tags without a picture. LINETRAIL_PAGE_URL is the address the page will be
# served from: the tags name the picture and the page by absolute addresses,
# as those sites ask. Without one, the picture is named relative to the
# page, which some of those sites resolve and others do not: the page has no
# home of its own to name.
set(LINETRAIL_SNAPSHOT_PROGRAM "" CACHE FILEPATH "A native linetrail that draws the page's link preview")
set(LINETRAIL_PAGE_URL "" CACHE STRING "The address the page is served from, ending in /, for its link preview")

set(LINETRAIL_PAGE_TITLE "Linetrail — a line-trail animation from the CGA days")
set(LINETRAIL_PAGE_DESCRIPTION
  "A sweeping trail of 150 lines on a CGA screen, as a DOS PC drew it: one of its 60 runs, exact to the pixel, right in the page.")
set(LINETRAIL_PREVIEW_NAME linetrail-preview.png)
# A full trail a few seconds in, in the window's 4:3 at three times 320x240.
set(LINETRAIL_PREVIEW_SCALE 3)
set(LINETRAIL_PREVIEW_ARGUMENTS --display=none --clock=12:34:56 --stop-after=2000
  --snapshot-scale=${LINETRAIL_PREVIEW_SCALE})

set(tags
  "<meta property=\"og:type\" content=\"website\">"
  "<meta property=\"og:title\" content=\"${LINETRAIL_PAGE_TITLE}\">"
  "<meta property=\"og:description\" content=\"${LINETRAIL_PAGE_DESCRIPTION}\">"
  "<meta name=\"twitter:title\" content=\"${LINETRAIL_PAGE_TITLE}\">"
  "<meta name=\"twitter:description\" content=\"${LINETRAIL_PAGE_DESCRIPTION}\">")
if(LINETRAIL_PAGE_URL)
  list(APPEND tags "<meta property=\"og:url\" content=\"${LINETRAIL_PAGE_URL}\">")
endif()
if(LINETRAIL_SNAPSHOT_PROGRAM)
  set(preview ${CMAKE_BINARY_DIR}/${LINETRAIL_PREVIEW_NAME})
  add_custom_command(OUTPUT ${preview}
    COMMAND ${LINETRAIL_SNAPSHOT_PROGRAM} ${LINETRAIL_PREVIEW_ARGUMENTS} --snapshot=${preview}
    DEPENDS ${LINETRAIL_SNAPSHOT_PROGRAM}
    VERBATIM)
  add_custom_target(linetrail_web_preview ALL DEPENDS ${preview})
  math(EXPR width "320 * ${LINETRAIL_PREVIEW_SCALE}")
  math(EXPR height "240 * ${LINETRAIL_PREVIEW_SCALE}")
  set(alt "A trail of red and green lines sweeping across a black CGA screen")
  list(APPEND tags
    "<meta property=\"og:image\" content=\"${LINETRAIL_PAGE_URL}${LINETRAIL_PREVIEW_NAME}\">"
    "<meta property=\"og:image:type\" content=\"image/png\">"
    "<meta property=\"og:image:width\" content=\"${width}\">"
    "<meta property=\"og:image:height\" content=\"${height}\">"
    "<meta property=\"og:image:alt\" content=\"${alt}\">"
    "<meta name=\"twitter:card\" content=\"summary_large_image\">"
    "<meta name=\"twitter:image\" content=\"${LINETRAIL_PAGE_URL}${LINETRAIL_PREVIEW_NAME}\">"
    "<meta name=\"twitter:image:alt\" content=\"${alt}\">")
else()
  list(APPEND tags "<meta name=\"twitter:card\" content=\"summary\">")
  message(STATUS "No LINETRAIL_SNAPSHOT_PROGRAM: the page's link preview has no picture")
endif()
list(JOIN tags "\n" LINETRAIL_PAGE_PREVIEW_TAGS)
set(LINETRAIL_WEB_SHELL ${CMAKE_CURRENT_BINARY_DIR}/shell.html)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/shell.html ${LINETRAIL_WEB_SHELL} @ONLY)
