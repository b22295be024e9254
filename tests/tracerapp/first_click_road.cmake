# The first click after start: the program on an Xvfb display with its splash window over
# the sheet; one click on Exit (the desktop's own input) must end it.
korrin_road_tools(_ostrel_click_py)
if(KORRIN_XVFB AND TARGET Ostrel)
  add_test(NAME ostrel_first_click_road
           COMMAND ${_ostrel_click_py} ${CMAKE_SOURCE_DIR}/tests/support/first_click_road.py
                   --program $<TARGET_FILE:Ostrel> --title "HVX Ostrel" --button Exit
                   --prefix ostrel-first-click --out ${CMAKE_BINARY_DIR}/road_output)
  set_tests_properties(ostrel_first_click_road PROPERTIES LABELS "outside;gui" TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
