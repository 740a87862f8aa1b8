# `make deb`'s second package, libretro-linetrail: the libretro core where
# Debian's libretro front ends look for cores, its .info where RetroArch
# reads what a core is, the descriptor GNOME Games lists it by, and the
# metainfo that shows it as an add-on of both.
#
# Its files are the install component "libretro", left out of a plain
# install and of the program's package: `cmake --install build --component
# libretro` installs them, and build/CPackLibretroConfig.cmake packs them,
# with the program package's settings but for its own names.
if(NOT TARGET linetrail_libretro)
  return()
endif()

# Debian's cores are in the multiarch library folder, whatever the prefix
# the tree was configured with (the package's is /usr).
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(LINETRAIL_LIBRETRO_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/libretro)
else()
  set(LINETRAIL_LIBRETRO_DIR ${CMAKE_INSTALL_LIBDIR}/libretro)
endif()

# A core is loaded, never run: not executable, as Debian's own cores.
install(TARGETS linetrail_libretro
  LIBRARY DESTINATION ${LINETRAIL_LIBRETRO_DIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  COMPONENT libretro EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/data/libretro/linetrail.libretro
  DESTINATION ${LINETRAIL_LIBRETRO_DIR}
  COMPONENT libretro EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/src/host/frontends/libretro/linetrail_libretro.info
  DESTINATION ${CMAKE_INSTALL_DATADIR}/libretro/info
  COMPONENT libretro EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/data/libretro/libretro-linetrail.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT libretro EXCLUDE_FROM_ALL)
# lintian takes the .info for a GNU Info manual outside the documentation.
install(FILES ${PROJECT_SOURCE_DIR}/data/libretro/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME libretro-linetrail
  COMPONENT libretro EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${PROJECT_BINARY_DIR}/data/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libretro-linetrail
  COMPONENT libretro EXCLUDE_FROM_ALL)

set(LINETRAIL_LIBRETRO_CPACK_CONFIG ${PROJECT_BINARY_DIR}/CPackLibretroConfig.cmake)
file(CONFIGURE OUTPUT ${LINETRAIL_LIBRETRO_CPACK_CONFIG} @ONLY CONTENT [=[
# The libretro core's package: the program package's settings, its own
# names and files. cpack --config CPackLibretroConfig.cmake
include("@PROJECT_BINARY_DIR@/CPackConfig.cmake")
set(CPACK_INSTALL_CMAKE_PROJECTS "@PROJECT_BINARY_DIR@;@PROJECT_NAME@;libretro;/")
set(CPACK_PACKAGE_NAME libretro-linetrail)
set(CPACK_DEBIAN_PACKAGE_NAME libretro-linetrail)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "libretro core of the line trail on a four-colour PC screen")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS retroarch)
set(CPACK_DEBIAN_PACKAGE_ENHANCES retroarch)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The line-trail animation on a virtual PC with a colour graphics adapter,
as a core for RetroArch and the other libretro front ends, which start it
without a game file: 320x200 in four colours at 60 frames a second, frame
for frame the screen the program itself shows, with save states, rewind
and run-ahead.

Esc on the keyboard or START on the pad ends it.")
]=])
