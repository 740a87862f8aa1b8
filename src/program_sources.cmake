# The program's own sources, the same for the virtual PC and the DOS build.
set(LINETRAIL_PROGRAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/app/program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation/random_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation/trail_animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation/move_rule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation/key_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation/shut_down.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/service_start_up.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/screen_modes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/cursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/colours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/draw_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/keyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/equipment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/end_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/colour_adapter.cpp
  CACHE INTERNAL "program sources")
