# The functions that add the tests, benchmarks and fuzz targets, so that each folder of them
# stands on its own. Their files include what they use by its path from the source folder.
include(GoogleTest)

# quorrin_add_test(<name> SOURCES <files...> LIBS <libraries...> [LABELS <labels...>])
# One test executable per area; every GoogleTest case becomes a CTest test, and every seam is
# reset before and after each case (platform/testing/TestMain.cpp).
function(quorrin_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock platform_testing_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# quorrin_add_bench(<name> LIBS <libraries...>): the Google Benchmark program <name>.cpp.
function(quorrin_add_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${name}.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# quorrin_add_fuzzer(<name> LIBS <libraries...>): the libFuzzer target <name>.cpp; its seeds
# live in corpus/<name without fuzz_>/.
function(quorrin_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${name}.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
