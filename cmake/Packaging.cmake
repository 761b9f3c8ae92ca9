# Installs Trelvane as a desktop application (program, desktop entry, icons,
# AppStream metainfo, man page) and builds the .deb from the same rules:
#   cmake --install build --prefix /usr        (or with DESTDIR=...)
#   cd build && cpack -G DEB
include(GNUInstallDirs)

set(TRELVANE_WEBSITE "https://trelvane.invalid" CACHE STRING
    "Project web site (scheme and host, no trailing slash) named by the package and its metainfo; a placeholder, set it when building")

# Desktop entry, icon and metainfo are all named after the application id.
set(TRELVANE_APP_ID com.trelvane.Trelvane)
set(TRELVANE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(TRELVANE_PACKAGING_BINARY_DIR ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS trelvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${TRELVANE_PACKAGING_DIR}/${TRELVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${TRELVANE_PACKAGING_DIR}/${TRELVANE_APP_ID}.metainfo.xml.in
               ${TRELVANE_PACKAGING_BINARY_DIR}/${TRELVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${TRELVANE_PACKAGING_BINARY_DIR}/${TRELVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Files drawn from sources at build time; their helper variables stay in here.
block()
  # The application icon: the SVG as it is, and PNGs drawn from it for the
  # sizes desktops look up first.
  set(svg ${CMAKE_SOURCE_DIR}/res/trelvane.svg)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(pngs)
  foreach(size 16 24 32 48 64 128 256)
    set(dir ${TRELVANE_PACKAGING_BINARY_DIR}/icons/${size}x${size}/apps)
    set(png ${dir}/${TRELVANE_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Drawing the application icon at ${size}x${size}"
      VERBATIM)
    list(APPEND pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${svg}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${TRELVANE_APP_ID}.svg)

  # The man page, with the version filled in, compressed as Debian wants it.
  set(man_page ${TRELVANE_PACKAGING_BINARY_DIR}/trelvane.1)
  configure_file(${TRELVANE_PACKAGING_DIR}/trelvane.1.in ${man_page} @ONLY)
  add_custom_command(OUTPUT ${man_page}.gz
    COMMAND gzip -9 --no-name --keep --force ${man_page}
    DEPENDS ${man_page}
    COMMENT "Compressing the man page"
    VERBATIM)
  install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  add_custom_target(trelvane_desktop_files ALL DEPENDS ${pngs} ${man_page}.gz)
endblock()

# The .deb. Its Depends are worked out by dpkg-shlibdeps from the libraries the
# program links; the list below adds only what the program needs at run time
# that no linked library shows:
#   glib-networking  TLS for https pages and the proxy resolver behind http_proxy
#                    (GIO modules, loaded by the web engine's network layer)
#   ca-certificates  the authorities it trusts https sites by: without them no
#                    certificate is trusted and every https page is refused
# and recommends what shops' pages need to look and play as they should:
#   fonts-noto-cjk (or another Chinese font)  the Chinese texts
#   fonts-noto-color-emoji      emoji in colour (🛒🎁❤️), not empty boxes
#   gstreamer1.0-libav          H.264 and AAC, the codecs of MP4 product videos
#   gstreamer1.0-plugins-bad    the parsers Media Source Extensions players use
#                               for fragmented MP4 and WebM streams
# Recommended, not required: apt installs them by default, and without them
# pages still load and show their own fallback in place of a video; an
# administrator can leave the decoders out on purpose (each is code that reads
# what hostile pages send).
set(CPACK_PACKAGE_NAME trelvane)
set(CPACK_PACKAGE_VENDOR "Trelvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Trelvane developers <${TRELVANE_CONTACT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small web browser dressed as a shopping portal")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Trelvane is a small desktop web browser on GTK 3 and WebKitGTK. Its menu"
    "bar opens fixed pages of the Taobao shopping service, the Tmall mall and a"
    "companion site: promotions, searches, category channels, a top-up page and"
    "rebate shopping. It goes forward and back, reloads and prints the page, and"
    "keeps a home page that is typed once and returned to. Every text it shows"
    "is in Simplified Chinese.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TRELVANE_WEBSITE}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "glib-networking, ca-certificates")
string(JOIN ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei"
    fonts-noto-color-emoji
    gstreamer1.0-libav
    gstreamer1.0-plugins-bad)
include(CPack)
