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
set(rpm_prefix ${CPACK_PACKAGING_INSTALL_PREFIX})
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
  ${rpm_prefix}/${CMAKE_INSTALL_LIBEXECDIR}
  ${rpm_prefix}/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver
  ${rpm_prefix}/${CMAKE_INSTALL_MANDIR}
  ${rpm_prefix}/${CMAKE_INSTALL_MANDIR}/man6
  ${rpm_prefix}/${CMAKE_INSTALL_DATADIR}/applications
  ${rpm_prefix}/${CMAKE_INSTALL_DATADIR}/applications/screensavers
  ${rpm_prefix}/${CMAKE_INSTALL_DATADIR}/bash-completion
  ${rpm_prefix}/${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  ${rpm_prefix}/${CMAKE_INSTALL_DATADIR}/icons
  ${rpm_prefix}/${CMAKE_INSTALL_DATADIR}/icons/hicolor
  ${rpm_prefix}/${CMAKE_INSTALL_DATADIR}/metainfo
  ${rpm_prefix}/${CMAKE_INSTALL_DATADIR}/xscreensaver
  ${rpm_prefix}/${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
foreach(size IN LISTS LINETRAIL_ICON_SIZES)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    ${rpm_prefix}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}
    ${rpm_prefix}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The package sits where it was built for (/usr), as distributions' do.
set(CPACK_PACKAGE_RELOCATABLE OFF)

# The changes, from the Debian changelog turned into RPM's form: each entry's
# heading (date, who, version-release) first, then its items.
set(rpm_changelog ${CMAKE_BINARY_DIR}/rpm-changelog)
set(rpm_debian_changelog ${PROJECT_SOURCE_DIR}/data/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rpm_debian_changelog})
file(STRINGS ${rpm_debian_changelog} rpm_changelog_lines)
set(rpm_changes "")
set(rpm_items "")
foreach(line IN LISTS rpm_changelog_lines)
  if(line MATCHES "^[a-z0-9.+-]+ \\(([^)]+)\\)")
    set(rpm_version ${CMAKE_MATCH_1})
  elseif(line MATCHES "^  \\* (.*)")
    string(APPEND rpm_items "- ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^    (.*)")
    string(APPEND rpm_items "  ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^ -- (.+)  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    string(APPEND rpm_changes "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} ${CMAKE_MATCH_5} "
      "${CMAKE_MATCH_1} - ${rpm_version}-${CPACK_RPM_PACKAGE_RELEASE}\n${rpm_items}\n")
    set(rpm_items "")
  endif()
endforeach()
file(WRITE ${rpm_changelog} "${rpm_changes}")
set(CPACK_RPM_CHANGELOG_FILE ${rpm_changelog})
