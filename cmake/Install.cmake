include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Three parts, one Debian package each (cmake/Package.cmake): "command" (the talbreno command,
# its manual pages, completion and messages), "dev" (the libraries, their headers and the CMake
# package, which needs no Qt) and "qt" (the widget, its headers, translations and targets).
#
# folder:target:name, the name a host links as Talbreno::name. Headers go to
# include/talbreno/<folder>/, so that a host includes them as the library does
# ("control/Ctr_Talbreno.h") with include/talbreno on its path, which the targets give it.
set(talbreno_installed
  base:talbreno_base:base
  data:talbreno_data:data
  words:talbreno_words:words
  layout:talbreno_layout:layout
  control:talbreno:talbreno
  orbalink:orbalink:orbalink
  platform:talbreno_platform:platform
  server:talbreno_server:server
  run:talbreno_run:run)

set(talbreno_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Talbreno)

# Installs folder's headers and target's library as Talbreno::name in the export set.
function(talbreno_install_library entry export component)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 folder)
  list(GET parts 1 target)
  list(GET parts 2 name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  install(TARGETS ${target} EXPORT ${export} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          COMPONENT ${component})
  file(GLOB headers ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/talbreno/${folder}
          COMPONENT ${component})
endfunction()

foreach(entry ${talbreno_installed})
  talbreno_install_library(${entry} TalbrenoTargets dev)
endforeach()
install(EXPORT TalbrenoTargets NAMESPACE Talbreno:: DESTINATION ${talbreno_package_dir}
        COMPONENT dev)

if(TALBRENO_QT)
  # The widget's targets in a file of their own, which TalbrenoConfig.cmake reads, with Qt,
  # only where the widget's package put it: a host of the library alone needs no Qt.
  talbreno_install_library(qt:talbreno_qt:qt TalbrenoQtTargets qt)
  install(EXPORT TalbrenoQtTargets NAMESPACE Talbreno:: DESTINATION ${talbreno_package_dir}
          COMPONENT qt)
  # The widget's translations, where an installed widget looks for them (qt/Translations.h).
  install(FILES ${TALBRENO_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/talbreno/translations
          COMPONENT qt)
endif()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TalbrenoConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/TalbrenoConfig.cmake
                              INSTALL_DESTINATION ${talbreno_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TalbrenoConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TalbrenoConfig.cmake
              ${PROJECT_BINARY_DIR}/TalbrenoConfigVersion.cmake
        DESTINATION ${talbreno_package_dir} COMPONENT dev)

install(TARGETS talbreno_command RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT command)
# The command's manual pages, compressed as Debian keeps manual pages: the English one, and the
# French one, which man shows in a French locale; its bash completion, where bash-completion
# looks.
foreach(entry talbreno.1:man1 talbreno.fr.1:fr/man1)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 page)
  list(GET parts 1 folder)
  set(compressed ${PROJECT_BINARY_DIR}/dist/${folder}/talbreno.1.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/dist/${folder}
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/dist/${page} > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/dist/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND talbreno_manuals ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${folder} COMPONENT command)
endforeach()
add_custom_target(talbreno_manuals ALL DEPENDS ${talbreno_manuals})
install(FILES ${PROJECT_SOURCE_DIR}/dist/talbreno.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME talbreno
        COMPONENT command)

# Each package's copyright file and changelog, where Debian keeps a package's documents.
set(talbreno_changelog ${PROJECT_BINARY_DIR}/dist/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${talbreno_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/dist
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/dist/debian/changelog > ${talbreno_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/debian/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(talbreno_changelog ALL DEPENDS ${talbreno_changelog})
set(talbreno_packages command:talbreno dev:libtalbreno-dev)
if(TALBRENO_QT)
  list(APPEND talbreno_packages qt:libtalbreno-qt-dev)
endif()
foreach(entry ${talbreno_packages})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 component)
  list(GET parts 1 package)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/copyright ${talbreno_changelog}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  # What lintian may not hold against a package that is not for Debian's archive, and why.
  install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/lintian/${package}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${component})
endforeach()
