# Build settings and helpers shared by every module.

add_library(m3d_options INTERFACE)
target_compile_options(m3d_options INTERFACE -Wall -Wextra)
target_include_directories(m3d_options INTERFACE ${PROJECT_SOURCE_DIR})
if(M3D_SANITIZE)
  target_compile_options(m3d_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(m3d_options INTERFACE -fsanitize=address,undefined)
endif()

# m3d_module(NAME SOURCES... [DEPS libs...]): one engine, base or game module as a static library.
function(m3d_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC m3d_options ${ARG_DEPS})
endfunction()

# m3d_test(NAME SOURCES... [DEPS libs...]): one test binary; every TEST in it becomes a ctest case.
# USES_GPU marks binaries whose tests open GL contexts: in sanitizer builds their leak check is off,
# because Mesa's driver keeps allocations for the life of the process and unloads itself before the
# leak checker could name it (so the reports cannot be suppressed by library).
function(m3d_test name)
  cmake_parse_arguments(ARG "USES_GPU" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE m3d_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(properties ENVIRONMENT "M3D_ASSETS=${PROJECT_SOURCE_DIR}/assets")
  if(M3D_SANITIZE AND ARG_USES_GPU)
    list(APPEND properties ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0")
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# m3d_bench(NAME SOURCES... [DEPS libs...]): one Google Benchmark binary (not run by ctest).
function(m3d_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE m3d_options ${ARG_DEPS} benchmark::benchmark)
endfunction()
