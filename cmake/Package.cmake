# A Debian package of everything `cmake --install` puts in place: `cpack -G DEB` in the build
# folder writes talbreno_<version>_<arch>.deb. Its dependencies are the shared libraries the
# command and the widget's example really link, read off the binaries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME talbreno)
set(CPACK_PACKAGE_VENDOR "Talbreno")
set(CPACK_PACKAGE_CONTACT "Talbreno developers <talbreno@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "prints the statements (bordereaux) of home-help allowance invoices to the paying funds")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A host building against the libraries needs the development packages of what they link.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libcairo2-dev, libharfbuzz-dev, libdeflate-dev, libssl-dev, libcups2-dev, libsqlite3-dev, libpq-dev, qt6-base-dev")
set(CPACK_STRIP_FILES ON)
include(CPack)
