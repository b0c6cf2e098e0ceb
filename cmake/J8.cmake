# Shared build settings and the one helper every subsystem folder uses.

add_library(j8_options INTERFACE)
target_include_directories(j8_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(j8_options INTERFACE -Wall -Wextra)
if(J8_WERROR)
  target_compile_options(j8_options INTERFACE -Werror)
endif()
if(J8_SANITIZE)
  target_compile_options(j8_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(j8_options INTERFACE -fsanitize=address,undefined)
endif()
if(J8_TSAN)
  target_compile_options(j8_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(j8_options INTERFACE -fsanitize=thread)
endif()

# j8_subsystem(<name> [DEPS libs...] [TEST_DEPS libs...])
# Builds the folder's *.cpp into the static library <name>, and tests/*.cpp, when there are any,
# into the GoogleTest program <name>_tests registered with CTest.
function(j8_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;EXTRA_SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND sources ${ARG_EXTRA_SOURCES})
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC j8_options ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY J8_LIBRARIES ${name})
  j8_tests(${name} ${CMAKE_CURRENT_SOURCE_DIR}/tests DEPS ${name} ${ARG_TEST_DEPS})
endfunction()

# j8_tests(<name> <folder> DEPS libs...): the GoogleTest program <name>_tests from <folder>/*.cpp.
function(j8_tests name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} j8_testsupport j8_options GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE J8_TEST_DATA_DIR="${folder}/data")
  gtest_discover_tests(${name}_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "J8_HEADLESS=1")
endfunction()
