# est03_add_test(NAME name SOURCES ... LIBS ... [GUI] [PG]): one GoogleTest
# executable, registered with CTest case by case, on the offscreen platform.
# GUI tests get a main() that creates the QApplication first.
# PG tests run against a private PostgreSQL cluster that a CTest fixture
# starts before the first of them and stops after the last; they find it
# through EST03_TEST_PG and link the support code of tests/support/PgServer.h.

# The cluster's folder is fixed per build tree; it is short, as a Unix
# socket's path is limited to about 100 bytes.
string(SHA1 _est03_build_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${_est03_build_hash}" 0 10 _est03_build_hash)
set(EST03_TEST_PG_DIR "/tmp/est03-pg-${_est03_build_hash}")
set(EST03_TEST_PG "host=${EST03_TEST_PG_DIR} user=postgres dbname=postgres")

function(est03_add_pg_fixture)
  get_property(added GLOBAL PROPERTY EST03_PG_FIXTURE_ADDED)
  if(added)
    return()
  endif()
  set_property(GLOBAL PROPERTY EST03_PG_FIXTURE_ADDED TRUE)
  add_test(NAME est03_pg_cluster_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-cluster start ${EST03_TEST_PG_DIR})
  add_test(NAME est03_pg_cluster_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-cluster stop ${EST03_TEST_PG_DIR})
  set_tests_properties(est03_pg_cluster_start PROPERTIES FIXTURES_SETUP est03_pg TIMEOUT 120)
  set_tests_properties(est03_pg_cluster_stop PROPERTIES FIXTURES_CLEANUP est03_pg TIMEOUT 60)
endfunction()

function(est03_add_test)
  cmake_parse_arguments(T "GUI;PG" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_sources(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/gui_main.cpp)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Widgets GTest::gtest)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  # Discovered cases get the properties one value at a time: the two
  # variables go in separate properties, as a list would be split apart.
  set(pg_properties)
  if(T_PG)
    est03_add_pg_fixture()
    target_sources(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/PgServer.cpp)
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${T_NAME} PRIVATE PkgConfig::LIBPQ Qt6::Core)
    set(pg_properties
      FIXTURES_REQUIRED est03_pg
      ENVIRONMENT_MODIFICATION "EST03_TEST_PG=set:${EST03_TEST_PG}")
  endif()
  gtest_discover_tests(${T_NAME}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${pg_properties}
    DISCOVERY_TIMEOUT 120
    DISCOVERY_MODE PRE_TEST)
endfunction()
