# The large-battle generator for benchmarks: vellmoor_make_battle holds it, so that the
# benchmarks call it directly; vellmoor-make-battle is the program over it.
add_library(vellmoor_make_battle STATIC ${CMAKE_CURRENT_LIST_DIR}/LargeBattle.cpp)
target_include_directories(vellmoor_make_battle PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vellmoor_make_battle PUBLIC vellmoor_engine)

add_executable(vellmoor-make-battle ${CMAKE_CURRENT_LIST_DIR}/MakeBattleMain.cpp)
target_link_libraries(vellmoor-make-battle PRIVATE vellmoor_make_battle CLI11::CLI11)
