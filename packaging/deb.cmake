# `make deb`: a Debian package of the installed files, built by CPack's DEB generator.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorthane)
set(CPACK_PACKAGE_VERSION ${VORTHANE_VERSION})
set(CPACK_PACKAGE_CONTACT ${VORTHANE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VORTHANE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "role-playing game of a party in a wireframe maze")
set(CPACK_PACKAGE_DESCRIPTION
    "A re-creation of a single-player role-playing game for the DOS PC with a
colour graphics adapter: create characters, form a party of up to six, visit
the town, and lead the party through a 15-level wireframe maze with traps,
treasure, monsters, turn-based combat and spells typed by name.
.
It plays in a window (SDL2) that keeps the old display's shape, or in a plain
terminal.")
# The libraries by package name: read from the programs by dpkg-shlibdeps where it is
# there, otherwise the packages of Debian 12 named here.
find_program(VORTHANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VORTHANE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0, libsodium23, libpng16-16, zlib1g, libstdc++6, libgcc-s1, libc6")
endif()
include(CPack)
