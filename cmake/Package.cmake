# `cpack -G DEB` in the build folder makes dirquill_<version>_<arch>.deb from what
# `cmake --install` puts under /usr.
set(CPACK_PACKAGE_NAME dirquill)
set(CPACK_PACKAGE_VENDOR "Tarnwick Software")
set(CPACK_PACKAGE_CONTACT "Tarnwick Software <dirquill@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "writes a plain-text tree of the folders and files below a folder")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Dirquill lists the folders and files below a folder as an indented tree in a\n"
    "text file, with filters by type and name, sizes, dates, and per-folder counts\n"
    "and totals. The window (dirquill) and the command-line tool (dirquill-cli)\n"
    "build the same list.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.org/dirquill/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link are looked up by dpkg-shlibdeps, not listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Except the window's platform plugin, which Qt loads at run time: no linker sees it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Opening a results file or a web page goes through the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
