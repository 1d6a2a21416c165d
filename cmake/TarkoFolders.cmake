# Build rules shared by the source, test, tool, benchmark and fuzz folders.
# Sources are found by glob so that a new file needs no edit of a list here.

set(TARKO_FOLDER_LIBRARIES "")

# A static library of every .cpp under DIR, except program entry files (*_main.cpp) and the files
# an optional third argument (a regular expression) leaves out.
function(tarko_folder_library NAME DIR)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_main\\.cpp$")
  if(ARGC GREATER 2)
    list(FILTER srcs EXCLUDE REGEX "${ARGV2}")
  endif()
  if(NOT srcs)
    return()
  endif()
  add_library(${NAME} STATIC ${srcs})
  target_link_libraries(${NAME} PUBLIC Threads::Threads)
  set(TARKO_FOLDER_LIBRARIES ${TARKO_FOLDER_LIBRARIES} ${NAME} PARENT_SCOPE)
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
  foreach(name ${names})
    set(rel ${rel_${name}})
    add_executable(${name} ${srcs_${name}})
    # Tests of the bottom tiers link only those tiers, so a call upward fails to link.
    if(rel MATCHES "^(core|platform)(/|$)")
      set(links tarko_core)
    elseif(rel MATCHES "^listener(/|$)")
      set(links "")  # the listener's libraries alone, added where they are defined
    else()
      set(links tarko_all)
    endif()
    target_link_libraries(${name} PRIVATE ${links} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE TARKO_FIXTURES="${ROOT}/fixtures")
    if((name STREQUAL "test_app" OR name STREQUAL "test_input" OR name STREQUAL "test_views" OR name STREQUAL "test_loads") AND TARGET tarko)
      add_dependencies(${name} tarko)  # its tests start the built program
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES TIMEOUT 600 ENVIRONMENT TARKO_HEADLESS=1)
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
