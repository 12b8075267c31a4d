# The program, its data folder, which the menu entry starts it in, the menu
# entry, icons, AppStream data, the manual page and the copyright file. The
# Debian package (debian/rules) installs these through dh_auto_install;
# debhelper strips the program, compresses the manual page and adds the
# package's changelog there.
configure_file(packaging/tesvilo.desktop.in ${TESVILO_ID}.desktop @ONLY)
configure_file(packaging/tesvilo.metainfo.xml.in ${TESVILO_ID}.metainfo.xml @ONLY)
configure_file(packaging/tesvilo.1.in tesvilo.1 @ONLY)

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
