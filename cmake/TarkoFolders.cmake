# Build rules shared by the source, test, tool, benchmark and fuzz folders.
# Sources are found by glob so that a new file needs no edit of a list here.

set(TARKO_FOLDER_LIBRARIES "")

# The standard headers most library files include, and those of the benchmarks and the tests.
set(TARKO_LIBRARY_PCH <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <map> <string> <vector>)
set(TARKO_BENCH_PCH <benchmark/benchmark.h> <chrono> <cmath> <cstdio> <cstdlib> <cstring> <filesystem>
    <fstream> <string> <vector> <unistd.h>)
set(TARKO_TEST_PCH <gtest/gtest.h> <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
    <filesystem> <fstream> <functional> <map> <set> <sstream> <string> <vector> <unistd.h> <sys/stat.h>)

# The first target of a kind (libraries, tests) compiles the precompiled header of the list named
# LIST; the others of that kind take its file, compiled with the same options.
function(tarko_share_pch TARGET LIST)
  get_property(owner GLOBAL PROPERTY ${LIST}_OWNER)
  if(owner)
    target_precompile_headers(${TARGET} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${TARGET} PRIVATE ${${LIST}})
    set_property(GLOBAL PROPERTY ${LIST}_OWNER ${TARGET})
  endif()
endfunction()

# The target compiles its files in batches (TARKO_UNITY_LIBS): the folder libraries, and the
# libraries and programs of several files outside them.
function(tarko_batch_target NAME)
  if(TARKO_UNITY_LIBS)
    set_target_properties(${NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARKO_UNITY_BATCH})
    set_property(GLOBAL APPEND PROPERTY TARKO_UNITY_TARGETS ${NAME})
  endif()
endfunction()

# One static library of the folder libraries from the files that follow NAME.
function(tarko_static_library NAME)
  add_library(${NAME} STATIC ${ARGN})
  target_link_libraries(${NAME} PUBLIC Threads::Threads)
  if(TARKO_FUZZ)
    # The fuzz programs take these libraries from one shared library (see TARKO_FUZZ_SHARED).
    set_target_properties(${NAME} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  if(TARKO_PCH)
    tarko_share_pch(${NAME} TARKO_LIBRARY_PCH)
  endif()
  tarko_batch_target(${NAME})
endfunction()

# A static library of every .cpp under DIR, except program entry files (*_main.cpp) and the files
# an optional third argument (a regular expression) leaves out. The commands, menu handlers and
# dialogs of a folder live in cmd/ sub-folders (geometry/cmd, interfaces/nastran/cmd): they make a
# second library, NAME_cmd, so that the model library links without the user interface.
function(tarko_folder_library NAME DIR)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_main\\.cpp$")
  if(ARGC GREATER 2)
    list(FILTER srcs EXCLUDE REGEX "${ARGV2}")
  endif()
  set(cmd_srcs ${srcs})
  list(FILTER cmd_srcs INCLUDE REGEX "/${DIR}/(.*/)?cmd/[^/]+$")
  list(FILTER srcs EXCLUDE REGEX "/${DIR}/(.*/)?cmd/[^/]+$")
  if(srcs)
    tarko_static_library(${NAME} ${srcs})
    list(APPEND TARKO_FOLDER_LIBRARIES ${NAME})
  endif()
  if(cmd_srcs)
    tarko_static_library(${NAME}_cmd ${cmd_srcs})
    list(APPEND TARKO_FOLDER_LIBRARIES ${NAME}_cmd)
  endif()
  set(TARKO_FOLDER_LIBRARIES ${TARKO_FOLDER_LIBRARIES} PARENT_SCOPE)
endfunction()

# One test program per folder under tests/ that holds .cpp files: tests/mesh -> test_mesh, and
# tests/solids/parts -> test_solids_parts; the folders of the groups named in TARKO_TEST_GROUPS share
# one program (tests/app/help and tests/app/fonts -> test_app). Each program links most of the
# system, so fewer, larger programs keep a build tree small; every test still runs in a process of
# its own.
set(TARKO_TEST_GROUPS app core editing entities input interfaces platform solids tools)
function(tarko_add_test_folders ROOT)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${ROOT}/*.cpp)
  set(dirs "")
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(names "")
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${ROOT} ${d})
    string(REGEX REPLACE "/.*" "" top "${rel}")
    if(top IN_LIST TARKO_TEST_GROUPS)
      set(name test_${top})
    else()
      string(REPLACE "/" "_" name "test_${rel}")
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs_${name} ${srcs})
    list(APPEND names ${name})
    set(rel_${name} ${rel})
  endforeach()
  list(REMOVE_DUPLICATES names)
  # The test programs' precompiled header is compiled once, by a target with only the definitions
  # every test program has: the compiler refuses the file where one was defined that is not now.
  if(TARKO_PCH)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/test_pch.cpp CONTENT "// The test programs' precompiled header.\n")
    add_library(tarko_test_pch OBJECT ${CMAKE_BINARY_DIR}/generated/test_pch.cpp)
    target_link_libraries(tarko_test_pch PRIVATE GTest::gtest)
    target_compile_definitions(tarko_test_pch PRIVATE TARKO_FIXTURES="${ROOT}/fixtures")
    target_compile_options(tarko_test_pch PRIVATE -O0)
    tarko_share_pch(tarko_test_pch TARKO_TEST_PCH)
  endif()
  foreach(name ${names})
    set(rel ${rel_${name}})
    add_executable(${name} ${srcs_${name}})
    # The assertion macros expand to an if with an else, so a test's "if (c) EXPECT_...;" reads as
    # a dangling else though it means what it says.
    target_compile_options(${name} PRIVATE -Wno-dangling-else)
    # Tests of the bottom tiers link only those tiers, so a call upward fails to link.
    if(rel MATCHES "^(core|platform)(/|$)")
      set(links tarko_core)
    elseif(rel MATCHES "^model(/|$)")
      set(links tarko_model)  # the model side without the user interface
    elseif(rel MATCHES "^listener(/|$)")
      set(links "")  # the listener's libraries alone, added where they are defined
    else()
      set(links tarko_all)
    endif()
    target_link_libraries(${name} PRIVATE ${links} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE TARKO_FIXTURES="${ROOT}/fixtures")
    # The tests' own code is compiled without optimisation: it is assertions and set-up, most of
    # the build's time went on optimising their expansions, and the system they call keeps its own.
    target_compile_options(${name} PRIVATE -O0)
    if(TARKO_PCH)
      tarko_share_pch(${name} TARKO_TEST_PCH)
    endif()
    if(TARKO_UNITY_TESTS)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARKO_UNITY_BATCH})
      set_property(GLOBAL APPEND PROPERTY TARKO_UNITY_TARGETS ${name})
      set_property(GLOBAL APPEND PROPERTY TARKO_UNITY_TEST_TARGETS ${name})
    endif()
    if((name STREQUAL "test_app" OR name STREQUAL "test_input" OR name STREQUAL "test_views" OR name STREQUAL "test_loads") AND TARGET tarko)
      add_dependencies(${name} tarko)  # its tests start the built program
    endif()
    # The programs the tests start keep a settings file they find nowhere else in the build
    # folder's own configuration folder, never in the user's.
    # NO_PRETTY_VALUES: a parameterised test keeps the name the test program gives it; printed
    # values would append an object's bytes, different in every build, and the name's blanks would
    # keep the test out of ctest's cost data and the test-cost check.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES TIMEOUT 600 ENVIRONMENT TARKO_HEADLESS=1
      ENVIRONMENT_MODIFICATION XDG_CONFIG_HOME=set:${CMAKE_BINARY_DIR}/test-config)
  endforeach()
endfunction()

# One program per .cpp directly under DIR, named PREFIX + file stem, linked with the link set and
# libraries that follow.
function(tarko_add_programs DIR PREFIX)
  file(GLOB srcs CONFIGURE_DEPENDS ${DIR}/*.cpp)
  foreach(f ${srcs})
    get_filename_component(stem ${f} NAME_WE)
    add_executable(${PREFIX}${stem} ${f})
    target_link_libraries(${PREFIX}${stem} PRIVATE ${ARGN})
  endforeach()
endfunction()

# Libraries and test programs compile their files in batches, so file-local names must differ
# within a library and within a test program. A file listed in cmake/unity_alone.txt is compiled on
# its own, and so is every source a test program takes from outside tests/. Run once the whole tree
# is read, when every target has all its sources.
function(tarko_mark_unity_alone)
  get_property(targets GLOBAL PROPERTY TARKO_UNITY_TARGETS)
  get_property(test_targets GLOBAL PROPERTY TARKO_UNITY_TEST_TARGETS)
  file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/unity_alone.txt alone REGEX "^[^#]")
  # An edit of the list configures the build again.
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/unity_alone.txt)
  list(TRANSFORM alone PREPEND ${CMAKE_SOURCE_DIR}/)
  foreach(t ${targets})
    get_target_property(srcs ${t} SOURCES)
    foreach(f ${srcs})
      if(NOT IS_ABSOLUTE ${f})
        set(f ${CMAKE_SOURCE_DIR}/${f})
      endif()
      if(f IN_LIST alone OR (t IN_LIST test_targets AND NOT f MATCHES "^${CMAKE_SOURCE_DIR}/tests/"))
        set_source_files_properties(${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarko_mark_unity_alone)
