# SPDX-License-Identifier: GPL-2.0-or-later
# corvane-check: reads a mission and every file it names with the game's own
# readers and prints a summary; built into the build folder.
file(GLOB CORVANE_CHECK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/check/*.cpp)
add_executable(corvane-check ${CORVANE_CHECK_SOURCES})
target_link_libraries(corvane-check PRIVATE corvane_game)
set_target_properties(corvane-check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
list(APPEND CORVANE_TOOL_TARGETS corvane-check)
