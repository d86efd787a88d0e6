# The Debian packages of what `cmake --install` puts in place, one a component
# (cmake/Install.cmake): talbreno (the command), libtalbreno-dev (the libraries and their CMake
# package, no Qt) and libtalbreno-qt-dev (the widget). scripts/package builds with the
# distribution's hardening flags and makes them; `cpack` in a built folder makes them too.
set(CPACK_PACKAGE_NAME talbreno)
set(CPACK_PACKAGE_VENDOR "Talbreno")
set(CPACK_PACKAGE_CONTACT "Talbreno developers <developers@talbreno.fr>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL command dev)
if(TALBRENO_QT)
  list(APPEND CPACK_COMPONENTS_ALL qt)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)

# The description's first line is the package's synopsis, the rest its extended description.
set(CPACK_DEBIAN_COMMAND_PACKAGE_NAME talbreno)
set(CPACK_DEBIAN_COMMAND_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_COMMAND_PACKAGE_SHLIBDEPS ON)
# Every PDF it writes embeds Liberation Mono.
set(CPACK_DEBIAN_COMMAND_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_COMPONENT_COMMAND_DESCRIPTION
    "prints home-help allowance statements to the paying funds
talbreno prints the statements (bordereaux) that a French département's
social-aid department sends to the funds paying home-help allowance
invoices: it selects the unbilled invoices of up to four funds, archives
them as statements and prints them to a PDF, a page printer or a
dot-matrix printer. It also reprints archived statements and loads and
exports the database, on SQLite or on a PostgreSQL server.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtalbreno-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# A host links the static libraries with what they link: these development packages.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "libsqlite3-dev, libpq-dev, libcairo2-dev, libfontconfig-dev, libcups2-dev, libharfbuzz-dev, libdeflate-dev, libssl-dev, pkgconf | pkg-config, fonts-liberation")
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "home-help allowance statements - development files
The libraries of talbreno for a host application: the control that
selects, archives and prints a département's statements to the funds
paying home-help allowance invoices, the multi-value database on SQLite
or PostgreSQL, the print surfaces and the print run. Static libraries,
their headers and a CMake package (find_package(Talbreno)); no Qt.")

set(CPACK_DEBIAN_QT_PACKAGE_NAME libtalbreno-qt-dev)
set(CPACK_DEBIAN_QT_PACKAGE_SECTION libdevel)
# Its Qt Designer plugin is a shared module: what it links is read off it.
set(CPACK_DEBIAN_QT_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_QT_PACKAGE_DEPENDS
    "libtalbreno-dev (= ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}), qt6-base-dev")
set(CPACK_COMPONENT_QT_DESCRIPTION
    "home-help allowance statements - Qt widget
The Qt 6 widget of talbreno for a host application's forms: it prints,
previews and reprints a département's statements to the funds paying
home-help allowance invoices. Its static library, headers, French
translations, CMake targets (Talbreno::qt) and Qt Designer plugin.")
include(CPack)
