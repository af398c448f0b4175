# One static library per folder, made of every .cpp in it (not subfolders).
# EXCLUDE names files that belong to an executable instead.
function(orvedit_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
    string(REGEX REPLACE "\\.cpp$" ".h" header ${ex})
    list(REMOVE_ITEM headers ${CMAKE_CURRENT_SOURCE_DIR}/${header})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_QT)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The files of a Qt folder that need no Qt, as a library of their own, so the
# fuzz targets and other code without a display link them without Widgets.
# Give the folder's own library EXCLUDE ${<name>_FILES} afterwards.
function(orvedit_core_library name)
  cmake_parse_arguments(ARG "" "" "FILES;DEPS" ${ARGN})
  set(seen "")
  set(pending ${ARG_DEPS})
  while(pending)
    list(POP_FRONT pending dep)
    if(dep MATCHES "^Qt6?::")
      message(FATAL_ERROR "${name} must not link Qt, but ${dep} comes with ${ARG_DEPS}")
    endif()
    if(NOT TARGET ${dep} OR dep IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(more ${dep} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND pending ${more})
    endif()
  endwhile()
  set(sources "")
  foreach(f IN LISTS ARG_FILES)
    string(REGEX REPLACE "\\.cpp$" ".h" header ${f})
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${f} ${CMAKE_CURRENT_SOURCE_DIR}/${header})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set(${name}_FILES ${ARG_FILES} PARENT_SCOPE)
endfunction()

# Tests of one folder: every test_*.cpp is its own executable on gtest_main;
# every guitest_*.cpp runs under a QApplication on the offscreen platform.
# The GUI tests named by X11 (ALL: every one of the folder) check what a
# window manager does to windows, the activation and the focus: they run a
# second time, labelled x11, on the X server of DISPLAY with the xcb platform
# and its window manager, one at a time, as they share the activation and
# the focus. Without a display those runs are skipped.
include(GoogleTest)
find_package(GTest REQUIRED)
function(orvedit_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;X11" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB unit CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB gui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/guitest_*.cpp)
  foreach(src IN LISTS unit gui)
    get_filename_component(base ${src} NAME_WE)
    get_filename_component(file ${src} NAME)
    set(exe ${folder}_${base})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} testsupport GTest::gtest GTest::gmock)
    if(src IN_LIST gui)
      target_link_libraries(${exe} PRIVATE testsupport_gui Qt6::Test)
      set(env "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
    else()
      target_link_libraries(${exe} PRIVATE GTest::gtest_main)
      set(env "QT_QPA_PLATFORM=offscreen")
    endif()
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
    if(src IN_LIST gui AND ("ALL" IN_LIST ARG_X11 OR file IN_LIST ARG_X11))
      # One variable only: a list does not reach a discovered test's
      # properties whole.
      gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        TEST_PREFIX "x11:"
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" LABELS x11 SKIP_RETURN_CODE 77
                   RESOURCE_LOCK x11-display TIMEOUT 300)
    endif()
  endforeach()
endfunction()
