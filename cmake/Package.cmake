# Makes the two shared libraries consumable like any system library:
# - Tarvano::Operation and Tarvano::Formula name them in this build and, once
#   installed, through find_package(Tarvano CONFIG) (a SameMajorVersion
#   package);
# - pkg-config finds them as TavOperation and TavFormula;
# - cmake --install lays out lib/ (both libraries, lib/cmake/Tarvano/,
#   lib/pkgconfig/) and include/ (the public headers).  Nothing static, no
#   test, benchmark or fuzz target is installed.
# The operation library keeps its fixed file name, which is also its SONAME;
# the engine is libTavFormula.so.<version> with the SONAME
# libTavFormula.so.<major> and the usual symlinks.  Both are installed from
# one build, into one prefix: the engine compiles the operation library's
# function objects into itself and must run beside that very library.
include(CMakePackageConfigHelpers)

set_target_properties(TavOperation PROPERTIES EXPORT_NAME Operation)
# $ORIGIN: the engine finds its operation library beside itself in any
# prefix, when a program is linked and when it runs.
set_target_properties(TavFormula PROPERTIES
  EXPORT_NAME Formula
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  INSTALL_RPATH "\$ORIGIN")
# Named directly (not only through the engine's objects) so that the exported
# engine carries its link dependency on the operation library.
target_link_libraries(TavFormula PRIVATE TavOperation)
add_library(Tarvano::Operation ALIAS TavOperation)
add_library(Tarvano::Formula ALIAS TavFormula)

install(TARGETS TavOperation TavFormula EXPORT TarvanoTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(tav_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tarvano)
install(EXPORT TarvanoTargets NAMESPACE Tarvano:: DESTINATION ${tav_package_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TarvanoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/TarvanoConfig.cmake
  INSTALL_DESTINATION ${tav_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/TarvanoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/TarvanoConfig.cmake
  ${PROJECT_BINARY_DIR}/package/TarvanoConfigVersion.cmake
  DESTINATION ${tav_package_dir})

# tav_pkg_config(<module> LIBRARY <link name> DESCRIPTION <text> [REQUIRES <module>])
# Writes <module>.pc for the prefix given to cmake --install, which may
# differ from the one the build was configured with.
function(tav_pkg_config module)
  cmake_parse_arguments(ARG "" "LIBRARY;DESCRIPTION;REQUIRES" "" ${ARGN})
  set(template ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TavPkgConfig.pc.in)
  set(written ${PROJECT_BINARY_DIR}/package/${module}.pc)
  install(CODE "
    set(TAV_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(TAV_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
    set(TAV_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
    set(TAV_PC_NAME \"${module}\")
    set(TAV_PC_DESCRIPTION \"${ARG_DESCRIPTION}\")
    set(TAV_PC_VERSION \"${PROJECT_VERSION}\")
    set(TAV_PC_REQUIRES \"${ARG_REQUIRES}\")
    set(TAV_PC_LIBRARY \"${ARG_LIBRARY}\")
    configure_file(\"${template}\" \"${written}\" @ONLY)
    file(INSTALL \"${written}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")")
endfunction()

tav_pkg_config(TavOperation LIBRARY TavOperationV01.32
  DESCRIPTION "Typed operations for calculated measurement channels")
tav_pkg_config(TavFormula LIBRARY TavFormula REQUIRES TavOperation
  DESCRIPTION "Formula engine for calculated measurement channels")
