# SPDX-License-Identifier: GPL-2.0-or-later
# corvane-sim: plays missions headless with a scripted Influencer and prints
# what happened; built into the build folder.
add_executable(corvane-sim ${CMAKE_SOURCE_DIR}/tools/sim/main.cpp)
target_link_libraries(corvane-sim PRIVATE corvane_game)
set_target_properties(corvane-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
list(APPEND CORVANE_TOOL_TARGETS corvane-sim)
