# Registers one CTest test per test suite of a test program (run at test time by CTest, from
# the include file that vellmoor_test writes): the program lists its tests, and each suite
# runs in a process of its own with gtest's own filter. The suites named in BATTLE_SUITES
# play whole battles: they carry the label "battle" (the test command runs them too) and,
# being the longest, are started first.
#
# Variables: PROGRAM, NAME (the tests' name prefix), SOURCE_DIR (the checkout), BATTLE_SUITES
# (suite names, ":" between them), OUTPUT (the file of add_test calls it writes).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors
                TIMEOUT 60)
if(NOT status EQUAL 0)
  file(WRITE "${OUTPUT}" "add_test(${NAME}.LISTING_FAILED \"${CMAKE_COMMAND}\" -E false)\n")
  message(WARNING "${PROGRAM} --gtest_list_tests failed (${status}): ${errors}")
  return()
endif()

string(REPLACE ":" ";" battle_suites "${BATTLE_SUITES}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # A suite line starts in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ...").
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(test "${NAME}.${suite}")
    string(APPEND script "add_test(\"${test}\" \"${PROGRAM}\" \"--gtest_filter=${suite}.*\")\n")
    set(properties "ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;VELLMOOR_SOURCE_DIR=${SOURCE_DIR};LSAN_OPTIONS=suppressions=${SOURCE_DIR}/tests/support/lsan.supp\"")
    if(suite IN_LIST battle_suites)
      string(APPEND properties " LABELS battle COST 1000")
    endif()
    string(APPEND script "set_tests_properties(\"${test}\" PROPERTIES ${properties})\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
