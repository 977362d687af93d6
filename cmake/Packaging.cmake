# Installation and the Debian package: the program, a launcher that starts it
# in its data folder, a desktop entry, an icon and the AppStream metainfo that
# software centres read (its id is the desktop entry's).
include(GNUInstallDirs)

install(TARGETS kelvarin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/app/desktop/kelvarin-launch.sh
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME kelvarin-launch)
install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/io.github.kelvarin.Kelvarin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/io.github.kelvarin.Kelvarin.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/kelvarin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvarin)
set(CPACK_PACKAGE_VENDOR Kelvarin)
set(CPACK_PACKAGE_CONTACT "Kelvarin developers <kelvarin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop front end for the DOSBox emulator")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dosbox, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
