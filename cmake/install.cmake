# Installation: the program, its shipped content, a desktop entry, icons, AppStream data,
# the manual page and the documents, laid out as a distribution lays out a game: the
# program in <prefix>/games, its content in <prefix>/share/games/pellix. An installed pellix
# finds its content from where it is (games/../share/games/pellix, whatever the prefix),
# else in the data folder fixed here at build time.
include(GNUInstallDirs)
set(PELLIX_INSTALL_GAMESDIR games CACHE STRING
    "Where the program is installed, under the prefix (games; bin for a folder on PATH)")
set(PELLIX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/pellix CACHE STRING
    "Where the shipped content is installed, under the prefix")
file(RELATIVE_PATH PELLIX_DATA_FROM_BINDIR ${CMAKE_INSTALL_PREFIX}/${PELLIX_INSTALL_GAMESDIR}
     ${CMAKE_INSTALL_PREFIX}/${PELLIX_INSTALL_DATADIR})
target_compile_definitions(tobrask PRIVATE
  PELLIX_DATA_DIR="${CMAKE_INSTALL_PREFIX}/${PELLIX_INSTALL_DATADIR}"
  PELLIX_DATA_FROM_BINDIR="${PELLIX_DATA_FROM_BINDIR}")
install(TARGETS pellix RUNTIME DESTINATION ${PELLIX_INSTALL_GAMESDIR})
install(FILES assets/settings.txt DESTINATION ${PELLIX_INSTALL_DATADIR})
install(DIRECTORY assets/Themes assets/Languages assets/Images assets/Objects assets/Boards assets/Sounds
        DESTINATION ${PELLIX_INSTALL_DATADIR})

# The desktop entry, icons and AppStream data share one reverse-DNS id. The entry starts
# the program by its full path: a desktop session's PATH need not hold the games folder.
# The path is the one of this install (cmake --install --prefix may name another prefix
# than the build's), so the entry is written as it is installed.
set(PELLIX_APP_ID io.github.pellix.Pellix)
install(CODE "
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${PELLIX_APP_ID}.desktop\")
  set(PELLIX_EXEC \"\${CMAKE_INSTALL_PREFIX}/${PELLIX_INSTALL_GAMESDIR}/pellix\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/dist/${PELLIX_APP_ID}.desktop.in\" \"\${entry}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")
")
install(FILES dist/${PELLIX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 256)
  install(FILES assets/Icons/icon${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PELLIX_APP_ID}.png)
endforeach()

# The manual page and the changelog installed compressed, as man and distributions read
# them; -n keeps no name or time in the file, so two builds give the same bytes.
find_program(PELLIX_GZIP gzip REQUIRED)
set(PELLIX_MAINTAINER "The Pellix developers <pellix@users.noreply.github.com>" CACHE STRING
    "The Debian package's maintainer, also named in its changelog: a name and an e-mail address")
set(PELLIX_COMPRESSED_DOCS ${CMAKE_BINARY_DIR}/dist/pellix.6.gz ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/pellix.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND ${PELLIX_GZIP} -9nc ${CMAKE_SOURCE_DIR}/dist/pellix.6 > ${CMAKE_BINARY_DIR}/dist/pellix.6.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/pellix.6 VERBATIM)
# The changelog in Debian's format, as a package of its own ships it (CHANGELOG.md as it is
# in the README's folder beside it).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DOUT=${CMAKE_BINARY_DIR}/dist/changelog
          "-DMAINTAINER=${PELLIX_MAINTAINER}" -P ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
  COMMAND ${PELLIX_GZIP} -9nf ${CMAKE_BINARY_DIR}/dist/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake VERBATIM)
add_custom_target(pellix_docs ALL DEPENDS ${PELLIX_COMPRESSED_DOCS})
install(FILES ${CMAKE_BINARY_DIR}/dist/pellix.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The documents: the copyright in Debian's machine-readable format (the shipped files'
# part of .reuse/dep5, with the licence's text taken from LICENSE), the changelog and the
# README.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE PELLIX_LICENSE_TEXT)
string(STRIP "${PELLIX_LICENSE_TEXT}" PELLIX_LICENSE_TEXT)
string(REGEX REPLACE "\n\n" "\n.\n" PELLIX_LICENSE_TEXT "${PELLIX_LICENSE_TEXT}")
string(REGEX REPLACE "\n" "\n " PELLIX_LICENSE_TEXT " ${PELLIX_LICENSE_TEXT}")
configure_file(dist/copyright.in ${CMAKE_BINARY_DIR}/dist/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz CHANGELOG.md README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The guides the README links to (docs/*.md) and the level designer's example set, beside it,
# so its links hold in the installed folder too.
file(GLOB PELLIX_GUIDES ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${PELLIX_GUIDES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(DIRECTORY docs/example DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# What lintian reports of the package and is meant so, each with its reason.
install(FILES dist/pellix.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME pellix)

# A Debian package: cpack -G DEB in the build folder (configure with
# -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DPELLIX_TESTS=OFF for a package).
set(CPACK_PACKAGE_NAME pellix)
set(CPACK_PACKAGE_VENDOR "the Pellix developers")
set(CPACK_PACKAGE_CONTACT "${PELLIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELLIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D brick-and-ball arcade game with a board editor")
set(CPACK_PACKAGE_DESCRIPTION "Steer paddles with the mouse, break blocks, catch bonuses and\n\
build your own boards in 3D. Board sets are text files, the menus are\n\
themeable panels, and every board set keeps 20 high scores.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/pellix/pellix")
# The installed program carries no debugging data (the build folder's copy keeps it).
set(CPACK_STRIP_FILES ON)
# The libraries the program links, read from the program by dpkg-shlibdeps
# (cmake/package_checks.cmake stops a package built without it).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/package_checks.cmake)
# Found at run time, so no library names them: OpenGL through GLX (X11) and EGL
# (Wayland), which libepoxy and SDL load by name and which bring Mesa's drivers; the font
# "Arial" resolves to Liberation Sans; the mesh importer runs this program's helper, which
# loads Assimp.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-liberation2, fontconfig, libassimp5")
include(CPack)
