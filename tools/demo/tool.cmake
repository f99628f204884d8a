# SPDX-License-Identifier: GPL-2.0-or-later
# corvane-demo: plays the game from a script of inputs on the virtual clock
# and records the run; scripts/record_demos.sh makes tests/demos/ with it.
add_executable(corvane-demo ${CMAKE_SOURCE_DIR}/tools/demo/main.cpp)
target_link_libraries(corvane-demo PRIVATE corvane_game)
set_target_properties(corvane-demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
list(APPEND CORVANE_TOOL_TARGETS corvane-demo)
