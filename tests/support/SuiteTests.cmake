# Registers the CTest tests of the whole battles of a test program (run at test time by
# CTest, from the include file that vellmoor_test writes): the program lists its tests, and
# each test of the suites named in BATTLE_SUITES runs in a process of its own with gtest's
# own filter, labelled "battle" and started first. Every other suite runs in the program's
# three shuffled whole-program runs, which vellmoor_test registers; a process per suite beside
# them would only run the same tests a fourth time.
#
# Variables: PROGRAM, NAME (the tests' name prefix), SOURCE_DIR (the checkout), BATTLE_SUITES
# (suite names, ":" between them), OUTPUT (the file of add_test calls it writes),
# ASAN_OPTIONS_CHANGE (the tests' change of the address checker's options).
cmake_minimum_required(VERSION 3.25)
if(BATTLE_SUITES STREQUAL "")
  file(WRITE "${OUTPUT}" "")
  return()
endif()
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
set(found "")
set(suite "")
foreach(line IN LISTS lines)
  # A suite line starts in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ..."),
  # its tests follow indented ("  Test" or "  Test/0  # GetParam() = ...").
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ #]+)" AND suite IN_LIST battle_suites)
    set(case "${CMAKE_MATCH_1}")
    list(APPEND found "${suite}")
    if(case MATCHES "^DISABLED_")
      continue()
    endif()
    # One process per battle, so that the battles of a suite play side by side.
    set(test "${NAME}.${suite}.${case}")
    string(APPEND script "add_test(\"${test}\" \"${PROGRAM}\" \"--gtest_filter=${suite}.${case}\")\n")
    string(APPEND script "set_tests_properties(\"${test}\" PROPERTIES ENVIRONMENT "
      "\"QT_QPA_PLATFORM=offscreen;VELLMOOR_SOURCE_DIR=${SOURCE_DIR};LSAN_OPTIONS=suppressions=${SOURCE_DIR}/tests/support/lsan.supp\""
      " ENVIRONMENT_MODIFICATION \"${ASAN_OPTIONS_CHANGE}\" LABELS battle COST 1000)\n")
  endif()
endforeach()
# A battle suite that was renamed or removed would otherwise be left out without a word.
foreach(suite IN LISTS battle_suites)
  if(NOT suite IN_LIST found)
    string(APPEND script "add_test(\"${NAME}.${suite}.NOT_FOUND\" \"${CMAKE_COMMAND}\" -E false)\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
