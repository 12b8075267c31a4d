# The program, its data folder, which the menu entry starts it in, the menu
# entry, icons, AppStream data, the manual page and the copyright file. The
# Debian package (debian/rules) installs these through dh_auto_install;
# debhelper strips the program, compresses the manual page and adds the
# package's changelog there.
include(GNUInstallDirs)
set(TESVILO_ID org.example.Tesvilo)
# the icon's name in the icon theme, which the program asks for
target_compile_definitions(tesvilo_window PRIVATE TESVILO_ID="${TESVILO_ID}")
set(TESVILO_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/tesvilo)
# The installed program, started in a folder without a record file, reads the
# shipped one: where it and its data folder are installed, from the prefix
# chosen here.
set_source_files_properties(src/carpeta.cpp PROPERTIES COMPILE_DEFINITIONS
  "TESVILO_PROGRAMA_INSTALADO=\"${CMAKE_INSTALL_FULL_BINDIR}/tesvilo\";TESVILO_CARPETA_DATOS=\"${TESVILO_DATA_DIR}\"")
set(TESVILO_ICON_SIZES 16 24 32 48 64 128 256)

configure_file(packaging/tesvilo.desktop.in ${TESVILO_ID}.desktop @ONLY)
configure_file(packaging/tesvilo.metainfo.xml.in ${TESVILO_ID}.metainfo.xml @ONLY)
configure_file(packaging/tesvilo.1.in tesvilo.1 @ONLY)

# The icon's sizes, rendered from its one SVG source, which is installed too.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_files)
foreach(size ${TESVILO_ICON_SIZES})
  set(icon ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}.png)
  list(APPEND icon_files ${icon})
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${icon} ${PROJECT_SOURCE_DIR}/packaging/tesvilo.svg
    DEPENDS packaging/tesvilo.svg
    COMMENT "Rendering the ${size}x${size} icon")
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_files})

install(TARGETS tesvilo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/tesvilo0.txt data/logo.png DESTINATION ${CMAKE_INSTALL_DATADIR}/tesvilo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TESVILO_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TESVILO_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${TESVILO_ICON_SIZES})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TESVILO_ID}.png)
endforeach()
install(FILES packaging/tesvilo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TESVILO_ID}.svg)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tesvilo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
