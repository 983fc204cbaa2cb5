# SPDX-License-Identifier: GPL-2.0-or-later
# Configures SOURCE as a Release build in BINARY with warnings as errors and without the tests,
# then builds it; fails with the compiler's messages when either step does.
# cmake -DSOURCE=... -DBINARY=... -DGENERATOR=... -DCOMPILER=... -DTERMINAL=ON -DWINDOW=ON -P release_build.cmake
foreach(step configure build)
  if(step STREQUAL configure)
    set(command ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${COMPILER}
                -DCMAKE_BUILD_TYPE=Release -DKESTROM_WERROR=ON -DBUILD_TESTING=OFF
                -DKESTROM_TERMINAL=${TERMINAL} -DKESTROM_WINDOW=${WINDOW})
  else()
    set(command ${CMAKE_COMMAND} --build ${BINARY})
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the Release build's ${step} failed:\n${output}")
  endif()
endforeach()
