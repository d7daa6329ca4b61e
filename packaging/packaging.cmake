# Installing the game like a Linux game (`make install`, `make deb`): the programs under
# lib/vorthane, the read-only data under share/vorthane, the `vorthane` command, the desktop
# entry with its icons, the AppStream metainfo, the manual page and the package's documents.
# Every rule is in the component `vorthane`, so a test can install with its own manifest
# (install_manifest_vorthane.txt) and leave the one of `make install` alone.
include(GNUInstallDirs)

set(VORTHANE_VERSION 0.1.0)
set(VORTHANE_APP_ID org.vorthane.vorthane)
set(VORTHANE_MAINTAINER "VORTHANE developers <vorthane@example.org>" CACHE STRING
    "The package's maintainer, as Name <address>")
set(VORTHANE_INSTALL_PROGRAMSDIR lib/vorthane CACHE STRING
    "Where START and PROGRAM go, relative to the prefix")
set(VORTHANE_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATADIR}/vorthane CACHE STRING
    "Where the read-only data files go, relative to the prefix")
foreach(dir CMAKE_INSTALL_BINDIR VORTHANE_INSTALL_PROGRAMSDIR VORTHANE_INSTALL_GAMEDATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix: the vorthane command finds "
                        "the game from where it lies")
  endif()
endforeach()

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME vorthane)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_out})

# The command, with the ways from its own folder to the programs and the data.
file(RELATIVE_PATH VORTHANE_BIN_TO_PROGRAMS /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${VORTHANE_INSTALL_PROGRAMSDIR})
file(RELATIVE_PATH VORTHANE_BIN_TO_DATA /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${VORTHANE_INSTALL_GAMEDATADIR})
set(VORTHANE_FULL_DATADIR ${CMAKE_INSTALL_PREFIX}/${VORTHANE_INSTALL_GAMEDATADIR})
set(VORTHANE_FULL_PROGRAMSDIR ${CMAKE_INSTALL_PREFIX}/${VORTHANE_INSTALL_PROGRAMSDIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/vorthane.sh.in ${packaging_out}/vorthane @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vorthane.6.in ${packaging_out}/vorthane.6 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vorthane.metainfo.xml.in
               ${packaging_out}/${VORTHANE_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${packaging_out}/changelog @ONLY)
# The copyright file: its own header, then the credits and the font's notice word for word.
file(READ ${CMAKE_CURRENT_LIST_DIR}/copyright.in copyright_text)
file(READ ${CMAKE_SOURCE_DIR}/CREDITS credits_text)
file(READ ${CMAKE_SOURCE_DIR}/data/font/LICENSE-schumacher.txt font_text)
file(CONFIGURE OUTPUT ${packaging_out}/copyright
     CONTENT "${copyright_text}${credits_text}\n${font_text}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_SOURCE_DIR}/CREDITS
             ${CMAKE_SOURCE_DIR}/data/font/LICENSE-schumacher.txt)

# The manual page and the changelog are installed compressed, as Debian keeps them; gzip -n
# leaves the name and time out, so the same sources give the same bytes.
find_program(VORTHANE_GZIP gzip REQUIRED)
foreach(doc vorthane.6 changelog)
  add_custom_command(
    OUTPUT ${packaging_out}/${doc}.gz
    COMMAND ${VORTHANE_GZIP} -9nc ${packaging_out}/${doc} > ${packaging_out}/${doc}.gz
    DEPENDS ${packaging_out}/${doc}
    COMMENT "Compressing ${doc}")
endforeach()

# The icons: the dragon-head picture drawn at each usual size.
set(VORTHANE_ICON_PICTURE ${CMAKE_SOURCE_DIR}/data/pictures/dragon-head.pbm)
set(VORTHANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_files)
foreach(size ${VORTHANE_ICON_SIZES})
  set(icon ${packaging_out}/icons/${size}x${size}/vorthane.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/${size}x${size}
    COMMAND icon_png ${VORTHANE_ICON_PICTURE} ${size} ${icon}
    DEPENDS icon_png ${VORTHANE_ICON_PICTURE}
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(packaging_files ALL
  DEPENDS ${icon_files} ${packaging_out}/vorthane.6.gz ${packaging_out}/changelog.gz)

install(TARGETS START PROGRAM RUNTIME DESTINATION ${VORTHANE_INSTALL_PROGRAMSDIR})
install(PROGRAMS ${packaging_out}/vorthane DESTINATION ${CMAKE_INSTALL_BINDIR})
# The data files as game_data builds them; the player's own files are never among them.
install(DIRECTORY ${VORTHANE_DATA_DIR}/ DESTINATION ${VORTHANE_INSTALL_GAMEDATADIR}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN CHAR.TXT EXCLUDE PATTERN STAT.TXT EXCLUDE PATTERN SEED.INF EXCLUDE
  PATTERN SAVE.RUN EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vorthane.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${VORTHANE_APP_ID}.desktop)
install(FILES ${packaging_out}/${VORTHANE_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_out}/vorthane.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vorthane)

include(${CMAKE_CURRENT_LIST_DIR}/deb.cmake)
