# `make rpm`: the same install rules packed as an RPM, for the distributions
# that install those: build-release/linetrail-<version>-1.<arch>.rpm. The
# summary, version and contact are the Debian package's.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
# RPM summaries start with a capital, as Debian's do not.
set(CPACK_RPM_PACKAGE_SUMMARY "Line trail bouncing across a four-colour PC screen")
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_VENDOR "The linetrail authors")
# The Packager tag is rpmbuild's own macro.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}")
set(CPACK_RPM_PACKAGE_GROUP "Amusements/Graphics")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
# The project has no web site of its own, so the package names no URL.
# The folders the package installs into belong to the system (the filesystem
# package, the icon theme, xscreensaver, bash-completion), never to this
# package: only the files, and the documentation's folder, are its own.
set(prefix ${CPACK_PACKAGING_INSTALL_PREFIX})
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
  ${prefix}/${CMAKE_INSTALL_LIBEXECDIR}
  ${prefix}/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver
  ${prefix}/${CMAKE_INSTALL_MANDIR}
  ${prefix}/${CMAKE_INSTALL_MANDIR}/man6
  ${prefix}/${CMAKE_INSTALL_DATADIR}/applications
  ${prefix}/${CMAKE_INSTALL_DATADIR}/applications/screensavers
  ${prefix}/${CMAKE_INSTALL_DATADIR}/bash-completion
  ${prefix}/${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  ${prefix}/${CMAKE_INSTALL_DATADIR}/icons
  ${prefix}/${CMAKE_INSTALL_DATADIR}/icons/hicolor
  ${prefix}/${CMAKE_INSTALL_DATADIR}/metainfo
  ${prefix}/${CMAKE_INSTALL_DATADIR}/xscreensaver
  ${prefix}/${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
foreach(size IN LISTS LINETRAIL_ICON_SIZES)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    ${prefix}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}
    ${prefix}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The package sits where it was built for (/usr), as distributions' do.
set(CPACK_PACKAGE_RELOCATABLE OFF)

# The changes, from the Debian changelog turned into RPM's form: each entry's
# heading (date, who, version-release) first, then its items.
set(rpm_changelog ${CMAKE_BINARY_DIR}/rpm-changelog)
set(debian_changelog ${PROJECT_SOURCE_DIR}/data/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_changelog})
file(STRINGS ${debian_changelog} lines)
set(changes "")
set(items "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[a-z0-9.+-]+ \\(([^)]+)\\)")
    set(version ${CMAKE_MATCH_1})
  elseif(line MATCHES "^  \\* (.*)")
    string(APPEND items "- ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^    (.*)")
    string(APPEND items "  ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^ -- (.+)  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    string(APPEND changes "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} ${CMAKE_MATCH_5} "
      "${CMAKE_MATCH_1} - ${version}-${CPACK_RPM_PACKAGE_RELEASE}\n${items}\n")
    set(items "")
  endif()
endforeach()
file(WRITE ${rpm_changelog} "${changes}")
set(CPACK_RPM_CHANGELOG_FILE ${rpm_changelog})
