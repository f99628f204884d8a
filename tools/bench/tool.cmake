# SPDX-License-Identifier: GPL-2.0-or-later
# corvane-bench: the cost of a drawn frame against bare full-window blits, at
# both scales and at 16 and 32 bits; built into the build folder.
add_executable(corvane-bench ${CMAKE_SOURCE_DIR}/tools/bench/main.cpp)
target_link_libraries(corvane-bench PRIVATE corvane_game)
set_target_properties(corvane-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
list(APPEND CORVANE_TOOL_TARGETS corvane-bench)
