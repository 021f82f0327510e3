# cmake -D BUILD_DIR=... -D WORK_DIR=... -D CONSUMER_DIR=... -D LIBDIR=... -D VERSION=...
#       -D GENERATOR=... -D CXX_COMPILER=... -D CXX_FLAGS=... -D READELF=... -P InstallAndConsume.cmake
# Installs the build into a fresh prefix below WORK_DIR, checks the layout
# and the SONAMEs, then configures, builds and runs the consumer project
# against the prefix twice: through find_package and through pkg-config.
# Fails on the first step that goes wrong.

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGV " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

function(expect_soname library soname)
  execute_process(COMMAND ${READELF} -d ${library} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
  if(NOT dynamic MATCHES "\\(SONAME\\)[^\n]*\\[${soname}\\]")
    message(FATAL_ERROR "${library}: the SONAME is not ${soname}:\n${dynamic}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

string(REGEX MATCH "^[0-9]+" major ${VERSION})
set(lib ${prefix}/${LIBDIR})
foreach(file
    ${lib}/libTavOperationV01.32.so ${lib}/libTavFormula.so ${lib}/libTavFormula.so.${major}
    ${lib}/libTavFormula.so.${VERSION}
    ${lib}/cmake/Tarvano/TarvanoConfig.cmake ${lib}/cmake/Tarvano/TarvanoConfigVersion.cmake
    ${lib}/cmake/Tarvano/TarvanoTargets.cmake
    ${lib}/pkgconfig/TavOperation.pc ${lib}/pkgconfig/TavFormula.pc
    ${prefix}/include/TavOperation.h ${prefix}/include/TavFormula.h)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(NOT IS_SYMLINK ${lib}/libTavFormula.so OR NOT IS_SYMLINK ${lib}/libTavFormula.so.${major})
  message(FATAL_ERROR "libTavFormula.so and libTavFormula.so.${major} must be symbolic links")
endif()
file(GLOB_RECURSE static_archives ${prefix}/*.a)
if(static_archives OR EXISTS ${prefix}/bin)
  message(FATAL_ERROR "only the shared libraries belong to the installation: ${static_archives}")
endif()
expect_soname(${lib}/libTavOperationV01.32.so libTavOperationV01.32.so)
expect_soname(${lib}/libTavFormula.so.${VERSION} libTavFormula.so.${major})

foreach(way package pkg-config)
  set(build ${WORK_DIR}/consumer-${way})
  if(way STREQUAL "package")
    set(ENV{PKG_CONFIG_PATH} "")
    set(find -DCMAKE_PREFIX_PATH=${prefix})
  else()
    set(ENV{PKG_CONFIG_PATH} ${lib}/pkgconfig)
    set(find "")
  endif()
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DTAV_CONSUME=${way} ${find})
  run(${CMAKE_COMMAND} --build ${build})
  run(${build}/consumer)
endforeach()
