# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE). Without
# dpkg-shlibdeps CPack would quietly leave out every library the program links, and the
# package would install without them: a Debian package is built only with it.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(PELLIX_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT PELLIX_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "cpack -G DEB needs dpkg-shlibdeps to list the libraries the program "
                        "links (apt-get install dpkg-dev)")
  endif()
endif()
