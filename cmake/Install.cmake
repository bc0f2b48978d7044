# Installing Tarvex as a Linux desktop application, and its Debian package.
#   cmake --install build [--prefix DIR]   the program, desktop entry, icons, file types,
#                                           AppStream metainfo and the examples
#   (cd build && cpack -G DEB)              the same as tarvex_<version>_<arch>.deb
include(GNUInstallDirs)

set(TARVEX_APP_ID org.tarvex.Tarvex)
set(_linux ${PROJECT_SOURCE_DIR}/resources/linux)
set(_app_icon ${PROJECT_SOURCE_DIR}/resources/icons/tarvex.svg)
set(TARVEX_ICON_SIZES 16 24 32 48 64 128 256)

# The bitmap icons are drawn from the one SVG at build time, by Qt's own SVG reader (the one
# that draws the toolbar), so they never drift from it.
add_executable(tarvex_icon_png ${PROJECT_SOURCE_DIR}/cmake/IconToPng.cpp)
target_link_libraries(tarvex_icon_png PRIVATE Qt6::Gui)
set(_icon_dir ${PROJECT_BINARY_DIR}/icons)
set(_icon_pngs)
foreach(_size IN LISTS TARVEX_ICON_SIZES)
  list(APPEND _icon_pngs ${_icon_dir}/${_size}x${_size}.png)
endforeach()
add_custom_command(OUTPUT ${_icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:tarvex_icon_png> ${_app_icon} ${_icon_dir} ${TARVEX_ICON_SIZES}
  DEPENDS tarvex_icon_png ${_app_icon}
  COMMENT "Drawing the application icon at ${TARVEX_ICON_SIZES} pixels"
  VERBATIM)
add_custom_target(tarvex_icons ALL DEPENDS ${_icon_pngs})

install(TARGETS tarvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_linux}/${TARVEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_linux}/${TARVEX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_linux}/${TARVEX_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${_app_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TARVEX_APP_ID}.svg)
foreach(_size IN LISTS TARVEX_ICON_SIZES)
  install(FILES ${_icon_dir}/${_size}x${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
          RENAME ${TARVEX_APP_ID}.png)
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvex/examples)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/CLI.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARVEX_BUILD_TESTS)
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  find_program(APPSTREAMCLI appstreamcli REQUIRED)
  add_test(NAME DesktopEntryValid
    COMMAND ${DESKTOP_FILE_VALIDATE} ${_linux}/${TARVEX_APP_ID}.desktop)
  add_test(NAME MetainfoValid
    COMMAND ${APPSTREAMCLI} validate --no-net ${_linux}/${TARVEX_APP_ID}.metainfo.xml)
  # Installs the build into a scratch folder and checks what a desktop finds there.
  string(JOIN " " _sizes_text ${TARVEX_ICON_SIZES})
  add_test(NAME InstallTree
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/check-install.sh
            ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/install-check ${TARVEX_APP_ID} ${PROJECT_VERSION}
            "${_sizes_text}")
endif()

# The Debian package. dpkg-shlibdeps finds the libraries the program links; what it loads at
# run time is named by hand: Qt's platform plugins (the window), its SVG plugins (toolbar and
# window icons), its image format plugins (TIFF pictures), the Mesa drivers behind the GL and
# EGL libraries (the view and the off-screen pictures), Qt's Japanese translations, and fonts
# with Latin and Japanese glyphs.
set(CPACK_PACKAGE_NAME tarvex)
set(CPACK_PACKAGE_VENDOR "Tarvex")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "Tarvex maintainers <maintainers@tarvex.org>")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for measured and computed 3D data")
set(CPACK_PACKAGE_DESCRIPTION
  "Tarvex shows three-dimensional data as a graph to turn, zoom and read values off:\n\
surfaces, meshes, point clouds, bars and vector arrows from graph data files,\n\
ordinary tables, STL, PLY and DXF files and the clipboard. Pictures are saved as\n\
PNG, JPEG, GIF, BMP or TIFF, also without a display from the command line.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6svg6, qt6-image-formats-plugins, libgl1-mesa-dri, libegl-mesa0, qt6-translations-l10n, fonts-dejavu-core, fonts-ipafont-gothic | fonts-japanese-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
