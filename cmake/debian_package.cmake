# `make deb`: a Debian package of what the install rules install, written
# as build/linetrail_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME linetrail)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "linetrail maintainers <maintainers@users.noreply.c-seed-ef4d2984.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "line trail bouncing across a four-colour PC screen")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_package_programs.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_time.cmake)
# CPack passes on only the variables named CPACK_*.
set(CPACK_LINETRAIL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Where Debian keeps screensaver programs; "games" would ask for the binary
# in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
# The long description under the summary; CPack indents it and marks the
# empty line as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Two endpoints bounce around a 320x200 four-colour screen: every step draws
the line between them and erases the one drawn 150 steps earlier, and every
1 to 250 steps the velocities change and the colour moves on. The animation
runs exactly as it ran on a PC with a colour graphics adapter, on a small
virtual PC of its own.

It runs in a window, in a terminal (in Unicode braille), headless for
scripts, and as a screensaver for xscreensaver and the desktops that use
its programs.")
include(${CMAKE_CURRENT_LIST_DIR}/rpm_package.cmake)
include(CPack)
