# The Debian package: `cpack` in the build folder writes kobarin_<version>_<arch>.deb
# with everything `cmake --install` puts under /usr. The libraries it links come from
# dpkg-shlibdeps; what it loads at run time without linking is named below.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kobarin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kobarin電卓 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Business and scientific calculator")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Kobarin電卓 works like a Japanese business calculator: left-to-right chains, a\n"
  "repeated = as a constant, percent, mark-up, grand total, memory, 00 and 000, and\n"
  "two tax rates. It is a scientific calculator with operator precedence and a\n"
  "formula mode as well, with date and time, loan, unit conversion, hexadecimal and\n"
  "triangle tools. kobarin-calc runs the same engine from the command line.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/kobarin-calc/kobarin")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "The Kobarin電卓 developers <kobarin-calc@users.noreply.github.com>"
    CACHE STRING "Maintainer of the Debian package")

set(CPACK_DEBIAN_PACKAGE_NAME kobarin)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the sound back end of Qt Multimedia (its
# plugins ship in the library's package), XTest for typing into other windows and the
# Japanese interface font. The help pages open in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6multimedia6, libxtst6, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
