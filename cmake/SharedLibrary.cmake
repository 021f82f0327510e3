# tav_shared_library(<name> OUTPUT <file name> OBJECTS <object library> EXPORTS <version script>)
# Builds the shared library a host links from the objects of an internal
# object library (which the tests link directly), exporting only the
# symbols the version script lists.
function(tav_shared_library name)
  cmake_parse_arguments(ARG "" "OUTPUT;OBJECTS;EXPORTS" "" ${ARGN})
  add_library(${name} SHARED $<TARGET_OBJECTS:${ARG_OBJECTS}>)
  target_link_libraries(${name} PRIVATE ${ARG_OBJECTS})
  target_link_options(${name} PRIVATE "-Wl,--version-script=${ARG_EXPORTS}")
  # clang links the sanitizer runtimes into executables only, so its
  # sanitized shared libraries take those symbols from the program.
  if(NOT (TAV_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(${name} PRIVATE "-Wl,--no-undefined")
  endif()
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME ${ARG_OUTPUT}
    LINK_DEPENDS ${ARG_EXPORTS}
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
  target_include_directories(${name} INTERFACE
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endfunction()
