# Helpers that keep every subsystem's CMakeLists.txt a line or two long.
# Sources are globbed per folder, so adding a file needs no CMake edit.

include(GoogleTest)

set(KQ_SRC_DIR ${CMAKE_SOURCE_DIR}/src)

# Every test runs offscreen, in the C locale with UTF-8 and in UTC.
set(KQ_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC")

# Qt's code generators run only for the targets that say QT.
function(kq_enable_qt target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON AUTOUIC ON)
endfunction()

# kq_library(<name> [QT] [DEPS <targets>...])
# Builds src/<name>/*.cpp into the static library kq_<name>; headers are
# included as "<name>/Header.h". A folder without sources yet gives a
# header-only library.
function(kq_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${KQ_SRC_DIR}/${name}/*.cpp ${KQ_SRC_DIR}/${name}/*.h ${KQ_SRC_DIR}/${name}/*.qrc
       ${KQ_SRC_DIR}/${name}/*.ui)
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    add_library(kq_${name} INTERFACE)
    target_include_directories(kq_${name} INTERFACE ${KQ_SRC_DIR})
    target_link_libraries(kq_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(kq_${name} STATIC ${sources})
  target_include_directories(kq_${name} PUBLIC ${KQ_SRC_DIR})
  target_link_libraries(kq_${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    kq_enable_qt(kq_${name})
  endif()
endfunction()

# kq_test(<name> [QT] [DEPS <targets>...])
# Builds tests/<name>/*.cpp into the GoogleTest executable <name>_tests.
# Every test case becomes a CTest test "<name>.<Suite>.<Case>" (a case of a
# parameterised test by its index, not its value) that runs in its own
# process, so `ctest -j` runs cases side by side and a failure names its
# case; each case has a timeout of its own. The cases are listed when ctest
# runs (PRE_TEST): listing needs no display and costs the build nothing.
# Shared helpers are the headers of tests/support/ ("support/Header.h").
function(kq_test name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp ${CMAKE_SOURCE_DIR}/tests/${name}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE
    KQ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KQ_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    KQ_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(ARG_QT)
    kq_enable_qt(${name}_tests)
  endif()
  gtest_discover_tests(${name}_tests
    TEST_PREFIX "${name}."
    TEST_LIST kq_${name}_cases
    NO_PRETTY_TYPES NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300)
  # The discovery passes properties on as a flat list and would split the
  # environment at its semicolons; a script run after it sets the variables
  # on every case it found.
  set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests_environment.cmake)
  file(WRITE ${environment_script}
    "foreach(test IN LISTS kq_${name}_cases)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${KQ_TEST_ENVIRONMENT}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
endfunction()

# kq_bench(<name> [QT] [DEPS <targets>...])
# Builds bench/<name>/*.cpp into the executable bench_<name>. Never a test.
function(kq_bench name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${name}/*.cpp)
  add_executable(bench_${name} ${sources})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS})
  if(ARG_QT)
    kq_enable_qt(bench_${name})
  endif()
endfunction()
