# Helpers shared by the folders' CMakeLists.
#
# qx_library(<name> [GLOB <patterns...>] [SOURCES <files...>] [PUBLIC <libs...>] [PRIVATE <libs...>])
#   A static library from the folder's sources (by default every *.cpp directly in the folder).
#   Sources are globbed so that parallel work on one folder never fights over this file.
# qx_tests(<name> [GUI] [SOURCES <files...>] LIBS <libs...>)
#   One GoogleTest program from <folder>/tests/*.cpp, registered with CTest.
#   GUI selects the test main that creates a QApplication on the offscreen platform.

function(qx_library name)
  cmake_parse_arguments(A "" "" "GLOB;SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT A_GLOB AND NOT A_SOURCES)
    set(A_GLOB *.cpp)
  endif()
  set(srcs ${A_SOURCES})
  foreach(pat ${A_GLOB})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pat})
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    # A folder whose code has not been written yet still gives a library to link.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// no sources yet\n")
    endif()
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

function(qx_tests name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${A_SOURCES})
  if(A_GUI)
    set(main qx_test_main_gui)
  else()
    set(main qx_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS} ${main} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    QX_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "-HostileInput.*"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # Inputs that once kept a reader busy for minutes (the HostileInput suites):
  # each must end well within a limit that a loaded machine still meets; they
  # are sized so that the readers as they were took more than ten times it.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "HostileInput.*"
    TEST_LIST ${name}_HOSTILE_TESTS
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 30 LABELS hostile)
endfunction()
