include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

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
if(TALBRENO_QT)
  list(APPEND talbreno_installed qt:talbreno_qt:qt)
  # The widget's translations, where an installed widget looks for them (qt/Translations.h).
  install(FILES ${TALBRENO_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/talbreno/translations)
endif()

foreach(entry ${talbreno_installed})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 folder)
  list(GET parts 1 target)
  list(GET parts 2 name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  install(TARGETS ${target} EXPORT TalbrenoTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  file(GLOB headers ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/talbreno/${folder})
endforeach()

install(TARGETS talbreno_command RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(talbreno_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Talbreno)
install(EXPORT TalbrenoTargets NAMESPACE Talbreno:: DESTINATION ${talbreno_package_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TalbrenoConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/TalbrenoConfig.cmake
                              INSTALL_DESTINATION ${talbreno_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TalbrenoConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TalbrenoConfig.cmake
              ${PROJECT_BINARY_DIR}/TalbrenoConfigVersion.cmake
        DESTINATION ${talbreno_package_dir})

# The command's manual page and its bash completion, where man and bash-completion look.
install(FILES ${PROJECT_SOURCE_DIR}/dist/talbreno.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The French page, which man shows in a French locale.
install(FILES ${PROJECT_SOURCE_DIR}/dist/talbreno.fr.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1
        RENAME talbreno.1)
install(FILES ${PROJECT_SOURCE_DIR}/dist/talbreno.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME talbreno)
