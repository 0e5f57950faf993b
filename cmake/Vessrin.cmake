# vessrin_library(NAME DIR DEPS...): one static library per source folder,
# made of every .cpp under that folder (not recursing into nested library folders).
function(vessrin_library name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  if(VESSRIN_PROTOCOL_SOURCES)
    list(REMOVE_ITEM srcs ${VESSRIN_PROTOCOL_SOURCES})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# vessrin_test(NAME DIR LIBS...): one gtest binary per tests/ folder. tests/engine is one
# binary made of its module folders (tests/engine/<module>/).
function(vessrin_test name dir)
  if(dir STREQUAL "engine")
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/engine/*/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE test_support ${ARGN} GTest::gmock)
  if(name STREQUAL "test_app")
    # Runs of the whole executable: each plays thousands of frames, so they get a wider limit
    # and start first, instead of ending a loaded parallel run as its slowest tail. Each counts
    # as two processors (a game and its generation threads; the two-player runs start two games
    # and a relay): started all at once as one each, they starved each other's network time.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 1500 COST 1000 PROCESSORS 2
      ENVIRONMENT "VESSRIN_LOCAL_NETWORK=loopback")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
      ENVIRONMENT "VESSRIN_LOCAL_NETWORK=loopback")
  endif()
endfunction()
