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

# One test program per folder under tests/ that holds .cpp files: tests/core/util -> test_core_util.
function(tarko_add_test_folders ROOT)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${ROOT}/*.cpp)
  set(dirs "")
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${ROOT} ${d})
    string(REPLACE "/" "_" name "test_${rel}")
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${name} ${srcs})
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
    if((name STREQUAL "test_app_startup" OR name STREQUAL "test_input_prg" OR name STREQUAL "test_views" OR name STREQUAL "test_loads") AND TARGET tarko)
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
